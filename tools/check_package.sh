#!/usr/bin/env bash
# Builds the Debian packages the Debian way (dpkg-buildpackage -us -uc -b) twice, from two copies
# of the tracked files at two different paths, and requires the same bytes both times. Then checks
# what the packages hold and say, the hardening of every program, installs them into a scratch
# root with dpkg, plays one attempt there and both replays (whose traces must equal those of the
# build in BUILD_DIR, default build/), runs lintian (no error, no warning; the pedantic and
# informational tags are printed), purges them and checks that nothing is left. Last, the source
# tarball of a copy with build folders inside (of any name) holds exactly the tracked files.
#   tools/check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build="$(cd "${1:-build}" && pwd)"
tools/install_deps.sh debhelper devscripts lintian desktop-file-utils appstream
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { echo "check_package: $*" >&2; exit 1; }
say() { echo "check_package: $*"; }
[ -x "$build/driftblock" ] || fail "no program in $build to compare the replays with"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A copy of the files git tracks (as they are in the work tree) at DIR.
copy_tracked() {
  mkdir -p "$1"
  git -C "$src" ls-files -z | (cd "$src" && xargs -0 cp --parents -t "$1")
}
git -C "$src" ls-files | sort >"$scratch/tracked.txt"

# Two builds at different paths, with the tests left to the stages before this one.
for side in first second/elsewhere; do
  tree="$scratch/$side/driftblock"  # the packages are written beside it
  copy_tracked "$tree"
  start=$SECONDS
  (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
    >"$scratch/build-${side%%/*}.log" 2>&1 || { tail -40 "$scratch/build-${side%%/*}.log" >&2; fail "dpkg-buildpackage failed in $tree"; }
  say "built the packages in $tree in $((SECONDS - start)) s"
done
out="$scratch/first"
version="$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
debs=("driftblock_${version}_$arch.deb" "driftblock-data_${version}_all.deb" "driftblock-dbgsym_${version}_$arch.deb")
for deb in "${debs[@]}"; do
  [ -f "$out/$deb" ] || fail "no $deb was built"
  cmp "$out/$deb" "$scratch/second/elsewhere/$deb" || fail "$deb differs between two builds of the same files"
  say "$deb: $(stat -c %s "$out/$deb") bytes, the same in both builds"
done
game="$out/${debs[0]}" data="$out/${debs[1]}"

# What the packages say about themselves.
for deb in "$game" "$data"; do
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$(basename "$deb"): the section is not games"
  say "$(basename "$deb"): Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
done
[ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "the data package is not Architecture: all"
depends="$(dpkg-deb -f "$game" Depends)"
for need in "driftblock-data (= $version)" libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
  libbox2d2 libfontconfig1 libstdc++6 fonts-dejavu-core; do
  [[ ", $depends," == *", $need "* || ", $depends," == *", $need,"* ]] || fail "Depends lacks $need: $depends"
done
if dpkg-deb -c "$game" | grep -q ' \./usr/share/games/'; then fail "the game's own package holds data files"; fi
if dpkg-deb -c "$data" | grep -Eq ' \./usr/(games|libexec|lib)/'; then fail "the data package holds programs"; fi

# Installed with dpkg into a scratch root of its own (its own database; the libraries are the
# machine's, as the programs run from there without a chroot).
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless)
[ "$(id -u)" -eq 0 ] || dpkg_root+=(--force-not-root)
"${dpkg_root[@]}" -i "$data" "$game" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the packages"; }
games_dir="$root/usr/share/games/driftblock"
expected=(
  usr/games/driftblock
  usr/libexec/driftblock/driftblock-planner
  usr/share/games/driftblock/assets/greenBlock.png
  usr/share/games/driftblock/assets/Audio/backgroundMusic.mp3
  usr/share/games/driftblock/assets/adSettings.json
  usr/share/applications/org.driftblock.driftblock.desktop
  usr/share/metainfo/org.driftblock.driftblock.metainfo.xml
  usr/share/man/man6/driftblock.6.gz
  usr/share/doc/driftblock/copyright
  usr/share/doc/driftblock/changelog.gz
  usr/share/doc/driftblock-data/copyright
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/driftblock.png")
done
for f in "${expected[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
while IFS= read -r f; do
  cmp -s "$src/$f" "$games_dir/$f" || fail "/usr/share/games/driftblock/$f differs from $f"
done < <(cd "$src" && git ls-files assets 'level/*.json')
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/driftblock.png"
  # PNG width and height are the two big-endian words after the IHDR tag.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
programs=("$root/usr/games/driftblock" "$root/usr/libexec/driftblock/driftblock-planner")
# Control-flow protection is compiled in, but the linker marks a program with it only when every
# object carries the mark, and this release's C start files (Scrt1.o) do not: then no program on
# the machine has it, and the check is left out.
hardening=(hardening-check)
readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK' || {
  [ "$(dpkg-architecture -qDEB_HOST_ARCH_CPU)" != amd64 ] || hardening+=(--nocfprotection)
}
for program in "${programs[@]}"; do
  if readelf -S "$program" | grep -Eq '\.symtab|\.debug_'; then fail "$program is not stripped"; fi
  if grep -aqF "$scratch" "$program"; then fail "$program names its build path"; fi
  "${hardening[@]}" "$program" || fail "$program is not hardened"
done
# SingleMainWindow is a key of the desktop entry format's version 1.5, newer than this release's
# validator (lintian knows it); everything else the validator says fails the check.
desktop-file-validate "$root/usr/share/applications/org.driftblock.driftblock.desktop" |
  grep -v 'contains key "SingleMainWindow" in group "Desktop Entry"' >"$scratch/desktop.log" || true
[ ! -s "$scratch/desktop.log" ] || { cat "$scratch/desktop.log" >&2; fail "the desktop entry is not valid"; }
metainfo="$root/usr/share/metainfo/org.driftblock.driftblock.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" || { cat "$scratch/appstream.log" >&2; fail "the metainfo is not valid"; }

# One attempt with the installed program: PLAY, then the block falls into the bottom wall. An
# earlier version's statistics wait in the doubled folder and must carry on.
home="$scratch/home"
state="$home/.local/share/driftblock"
mkdir -p "$state/driftblock"
echo 4 >"$state/driftblock/totalAttempt.txt"
printf '# PLAY, then nothing until the block dies\n500 tap 100 174\n' >"$scratch/play.input"
status=0
env -u DRIFTBLOCK_ROOT -u XDG_DATA_HOME HOME="$home" "$root/usr/games/driftblock" --headless --until 7000 \
  --input "$scratch/play.input" --trace "$scratch/trace.jsonl" >"$scratch/out.txt" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$scratch/out.txt" >&2; fail "the installed program stopped with status $status"; }
grep -q '"ev":"death"' "$scratch/trace.jsonl" || fail "the block did not die in the installed program's trace"
grep -q '"scene":"fail"' "$scratch/trace.jsonl" || fail "the fail screen did not follow"
[ "$(head -n1 "$state/totalAttempt.txt")" = 5 ] || fail "total attempts are $(cat "$state/totalAttempt.txt"), not 5"
[ ! -e "$state/driftblock" ] || fail "the doubled folder is still there"
say "the installed program played one attempt from $root/usr/games"

# Both replays give the same trace in the installed program as in the build it is checked against.
# The package links Debian's libbox2d (nothing may be fetched while it builds), test.sh's build the
# Box2D the game compiles with its own floating-point rules: equal traces prove that this
# architecture's libbox2d computes what the game's own does.
for replay in normal blind; do
  for who in installed built; do
    program="$root/usr/games/driftblock"
    [ "$who" = built ] && program="$build/driftblock"
    mkdir -p "$scratch/$replay-$who"
    env -u DRIFTBLOCK_ROOT "$program" --headless --data-dir "$scratch/$replay-$who" --input "$src/tests/replays/$replay.input" \
      --trace "$scratch/$replay-$who.jsonl" >/dev/null 2>&1 || fail "$replay: the $who program failed"
  done
  grep -q '"ev":"finish"' "$scratch/$replay-installed.jsonl" || fail "$replay: the installed program does not finish the level"
  cmp "$scratch/$replay-installed.jsonl" "$scratch/$replay-built.jsonl" || fail "$replay: the installed program's trace differs"
done
box2d_of() { grep -q '^DRIFTBLOCK_BOX2D:STRING=system$' "$1/CMakeCache.txt" && echo "the installed libbox2d" || echo "the game's own Box2D"; }
say "both replays finish with the same traces as $build/driftblock ($(box2d_of "$build")) with Debian's libbox2d"

# lintian over everything built: no error and no warning; every tag it has is printed, by level.
lintian --pedantic --display-info --display-experimental --fail-on error,warning \
  "$out/driftblock_${version}_$arch.changes" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log" >&2; fail "lintian"; }
for level in E W I P X; do
  say "lintian $level: $(grep -c "^$level: " "$scratch/lintian.log" || true) tag(s)"
done
cat "$scratch/lintian.log"

# Purged, the packages leave nothing behind in the root but dpkg's own database.
"${dpkg_root[@]}" --purge driftblock driftblock-data >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "the purge failed"; }
left="$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)"
[ -z "$left" ] || fail "the purge left $left"
say "installed, played and purged"

# The source tarball of a copy with build folders in it holds exactly the tracked files: the
# package builds' obj-* folder, build/, a folder of another name with an older archive in it (where
# cpack runs), and a build two levels down. cpack makes that one archive and no other.
tree="$scratch/first/driftblock"
for dir in build out tools/scratch-build; do cmake -S "$tree" -B "$tree/$dir" >/dev/null; done
head -c 1048576 /dev/zero >"$tree/out/an-older-archive.tar.gz"
(cd "$tree/out" && cpack --config CPackSourceConfig.cmake >/dev/null)
archives=()
while IFS= read -r f; do archives+=("$f"); done < <(cd "$tree/out" && ls -- *.tar* *.zip *.7z *.Z 2>/dev/null | grep -vx an-older-archive.tar.gz)
[ ${#archives[@]} = 1 ] || fail "cpack made ${#archives[@]} source archives: ${archives[*]}"
[ "${archives[0]}" = "driftblock-$version.tar.gz" ] || fail "the source archive is ${archives[0]}"
tar -tzf "$tree/out/${archives[0]}" | grep -v '/$' | sed "s|^driftblock-$version/||" | sort >"$scratch/packed.txt"
diff "$scratch/tracked.txt" "$scratch/packed.txt" >&2 || fail "the source tarball does not hold exactly the tracked files"
say "driftblock-$version.tar.gz holds the $(wc -l <"$scratch/tracked.txt") tracked files"

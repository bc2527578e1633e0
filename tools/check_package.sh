#!/usr/bin/env bash
# Builds the Debian package from an already built tree (default: build/), checks what it holds,
# unpacks it into a scratch root, plays one attempt with the unpacked program (also after moving
# the tree to another prefix) and runs lintian on it.
#   tools/check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
build="$(cd "${1:-build}" && pwd)"
tools/install_deps.sh lintian desktop-file-utils appstream

fail() { echo "check_package: $*" >&2; exit 1; }

rm -f "$build"/driftblock_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/driftblock_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package in $build"
deb="${debs[0]}"

# What the package says about itself.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libfontconfig1 \
  libstdc++6 fonts-dejavu-core; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# The files in place.
expected=(
  usr/games/driftblock
  usr/share/driftblock/level/level1.json
  usr/share/driftblock/assets/greenBlock.png
  usr/share/driftblock/assets/Audio/backgroundMusic.mp3
  usr/share/driftblock/assets/adSettings.json
  usr/share/applications/org.driftblock.driftblock.desktop
  usr/share/metainfo/org.driftblock.driftblock.metainfo.xml
  usr/share/man/man6/driftblock.6.gz
  usr/share/doc/driftblock/copyright
  usr/share/doc/driftblock/changelog.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/driftblock.png")
done
for f in "${expected[@]}"; do [ -f "$root/$f" ] || fail "missing /$f"; done
for f in assets/*.png assets/Audio/*; do
  cmp -s "$f" "$root/usr/share/driftblock/$f" || fail "/usr/share/driftblock/$f differs from $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/driftblock.png"
  # PNG width and height are the two big-endian words after the IHDR tag.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
program="$root/usr/games/driftblock"
if readelf -S "$program" | grep -Eq '\.symtab|\.debug_'; then fail "the program is not stripped"; fi
if grep -aqF "$src" "$program" || grep -aqF "$build" "$program"; then fail "the program names a build path"; fi
zcat "$root/usr/share/man/man6/driftblock.6.gz" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no exit status"
desktop-file-validate "$root/usr/share/applications/org.driftblock.driftblock.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.driftblock.driftblock.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.driftblock.driftblock.metainfo.xml"

# One attempt from the unpacked tree: PLAY, then the block falls into the bottom wall. An earlier
# version's statistics wait in the doubled folder and must carry on.
home="$scratch/home"
data="$home/.local/share/driftblock"
mkdir -p "$data/driftblock"
echo 4 >"$data/driftblock/totalAttempt.txt"
printf '# PLAY, then nothing until the block dies\n500 tap 100 174\n' >"$scratch/play.input"
play() {
  local status=0
  env -u DRIFTBLOCK_ROOT -u XDG_DATA_HOME HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$1" --headless --until 7000 --input "$scratch/play.input" --trace "$scratch/trace.jsonl" \
    >"$scratch/out.txt" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$scratch/out.txt" >&2; fail "$1 stopped with status $status"; }
  grep -q '"ev":"death"' "$scratch/trace.jsonl" || fail "$1: the block did not die in the trace"
  grep -q '"scene":"fail"' "$scratch/trace.jsonl" || fail "$1: the fail screen did not follow"
  [ "$(head -n1 "$data/totalAttempt.txt")" = "$2" ] || fail "$1: total attempts are $(cat "$data/totalAttempt.txt"), not $2"
}
play "$program" 5
[ ! -e "$data/driftblock" ] || fail "the doubled folder is still there"
mkdir -p "$scratch/opt"
mv "$root/usr" "$scratch/opt/elsewhere"
play "$scratch/opt/elsewhere/games/driftblock" 6

lintian --fail-on error --suppress-tags arch-dep-package-has-big-usr-share "$deb"
echo "check_package: $(basename "$deb") is complete and runs from an unpacked tree"

#!/usr/bin/env bash
# Builds Box2D from Debian's source package (apt-get source, Debian's patches applied) into a static
# library with the game's floating-point rules: no fused multiply-adds, and every rotation made with
# the game's own sine and cosine (platform/box2d_math.h, forced ahead of each source). Once per
# machine and compiler, into a cache folder outside the clone named after the source version, the
# compiler, this script and the game's headers the library is compiled with, so a change to any of
# them builds a fresh one. Prints the folder on its last line: include/ and lib/libbox2d.a.
#
#   tools/build_box2d.sh CXX [AR]        # the compiler (and archiver) of the build that links it
#   DRIFTBLOCK_BOX2D_SOURCE=DIR ...      # compile this unpacked Box2D tree instead (nothing fetched)
#   DRIFTBLOCK_BOX2D_CACHE=DIR ...       # keep the cache elsewhere (default ~/.cache/driftblock-box2d)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"

fail() {
    echo "build_box2d: $*" >&2
    exit 1
}

cxx="${1:?usage: tools/build_box2d.sh CXX [AR]}"
ar="${2:-ar}"
command -v "$cxx" >/dev/null || fail "no compiler $cxx"
command -v "$ar" >/dev/null || fail "no archiver $ar"
tree="${DRIFTBLOCK_BOX2D_SOURCE:-}"
if [ -n "$tree" ]; then
    [ -f "$tree/include/box2d/box2d.h" ] || fail "$tree holds no Box2D sources (include/box2d/box2d.h)"
    tree="$(cd "$tree" && pwd)"
    origin="tree=$tree $(cd "$tree" && find include src -type f | sort | xargs cat | sha256sum | cut -c1-16)"
else
    version="$(apt-cache showsrc box2d 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
    [ -n "$version" ] || fail "apt knows no source package box2d (tools/install_deps.sh adds the machine's" \
        "deb-src entries); DRIFTBLOCK_BOX2D_SOURCE=DIR names an unpacked tree, -DDRIFTBLOCK_BOX2D=system" \
        "links the installed libbox2d"
    origin="box2d=$version"
fi

flags=(-std=c++17 -O2 -g -fPIC -DNDEBUG -ffp-contract=off -include "$src/platform/box2d_math.h" -I"$src")
key="$({
    echo "$origin"
    readlink -f "$(command -v "$cxx")"
    "$cxx" --version 2>&1 | head -1 | sed 's/^[^ ]* //'  # without the name it was called by
    "$cxx" -dumpmachine
    echo "${flags[*]}" | sed "s|$src|SRC|g"
    cat "$0" "$src/platform/box2d_math.h" "$src/platform/det_math.h"
} | sha256sum | cut -c1-16)"
cache_root="${DRIFTBLOCK_BOX2D_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/driftblock-box2d}"
prefix="$cache_root/$key"
mkdir -p "$cache_root"

# One build at a time: several build folders may be configured at once on one machine.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "build_box2d: building Box2D ($origin) with $cxx into $prefix (once per machine and compiler)" >&2
work="$cache_root/.work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/obj"
if [ -z "$tree" ]; then
    # Unpacking needs no root; _apt cannot read this folder, which apt only mentions.
    (cd "$work" && apt-get source -qq "box2d=$version") >"$work/apt-source.log" 2>&1 ||
        { cat "$work/apt-source.log" >&2; fail "apt-get source box2d failed"; }
    tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'box2d-*' | head -1)"
    [ -f "$tree/include/box2d/box2d.h" ] || fail "no include/box2d/box2d.h in the source package"
fi

# Every source compiled apart, as many at once as there are cores.
compile() {
    local obj="$work/obj/${1//\//_}.o"
    "$cxx" "${flags[@]}" -I"$tree/include" -I"$tree/src" -c "$tree/src/$1" -o "$obj" ||
        { echo "build_box2d: $cxx could not compile $1" >&2; exit 255; }
}
export -f compile
export cxx tree work flags_text="${flags[*]@Q}"
(cd "$tree/src" && find . -name '*.cpp' -printf '%P\n' | sort) >"$work/sources.txt"
[ -s "$work/sources.txt" ] || fail "no sources in $tree/src"
xargs -P "$(nproc)" -I{} bash -c 'eval "flags=($flags_text)"; compile "$1"' _ {} <"$work/sources.txt" ||
    fail "Box2D did not compile (see above)"
mkdir -p "$prefix/lib"
"$ar" rcs "$prefix/lib/libbox2d.a" "$work"/obj/*.o
cp -r "$tree/include" "$prefix/include"
cp "$tree/LICENSE" "$prefix/LICENSE" 2>/dev/null || true
echo "$origin" >"$prefix/origin.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

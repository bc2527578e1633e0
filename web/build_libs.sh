#!/usr/bin/env bash
# Builds the libraries the web build links, as static WebAssembly libraries, from Debian's own
# source packages (apt-get source), once per machine: into a cache folder outside the clone named
# after the source versions, the compiler version and this script, so a change to any of them
# builds a fresh set. Prints the cache folder on its last line.
#
#   web/build_libs.sh            # builds what is missing, then prints the folder
#   DRIFTBLOCK_WEB_CACHE=DIR ... # keep the cache somewhere else (default ~/.cache/driftblock-web)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d freetype googletest)
# Header-only libraries come from the installed Debian packages.
headers=(nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev)

version_of_source() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

versions=""
for p in "${sources[@]}"; do
  v="$(version_of_source "$p")"
  [ -n "$v" ] || { echo "build_libs: no source package $p (is there a deb-src line for this suite?)" >&2; exit 1; }
  versions+="$p=$v "
done
# One version a package, also when another architecture's copy of it is installed beside it (the
# arm64 cross build brings libfmt-dev:arm64, which has the same version).
version_installed() { dpkg-query -W -f='${Version}\n' "$1" | sort -u | paste -sd ' '; }
for p in "${headers[@]}"; do versions+="$p=$(version_installed "$p") "; done
versions+="emscripten=$(version_installed emscripten)"
key="$(printf '%s\n' "$versions" | cat - "$0" | sha256sum | cut -c1-16)"
cache_root="${DRIFTBLOCK_WEB_CACHE:-$HOME/.cache/driftblock-web}"
prefix="$cache_root/$key"

mkdir -p "$cache_root"
# One build at a time: a second one would wipe the first one's work folder.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "build_libs: building the web libraries into $prefix (once per machine)" >&2
work="$cache_root/.work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix/include"
cd "$work/src"
# Downloads into this folder; unpacking needs no root, and _apt cannot read it, which is fine.
apt-get source -qq "${sources[@]}" >"$work/apt-source.log" 2>&1 || { cat "$work/apt-source.log" >&2; exit 1; }

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }

jobs="$(nproc)"
common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_C_FLAGS_MINSIZEREL="-Os -DNDEBUG" -DCMAKE_CXX_FLAGS_MINSIZEREL="-Os -DNDEBUG")

build() {  # name source-dir cmake-options...
  local name="$1" dir="$2"
  shift 2
  echo "build_libs: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; echo "build_libs: $name failed; the whole log is $work/$name.log" >&2; exit 1; }
}

build sdl2 "$(srcdir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
build freetype "$(srcdir 'freetype-2*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-image "$(srcdir 'libsdl2-image-2*')" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON
build sdl2-ttf "$(srcdir 'libsdl2-ttf-2*')" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build sdl2-mixer "$(srcdir 'libsdl2-mixer-2*')" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3=ON \
  -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build box2d "$(srcdir 'box2d-2*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build googletest "$(srcdir 'googletest-1*')" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON

for dir in nlohmann CLI fmt fast_float; do cp -r "/usr/include/$dir" "$prefix/include/"; done
printf '%s\n' $versions >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

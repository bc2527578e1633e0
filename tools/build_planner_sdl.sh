#!/usr/bin/env bash
# Builds the core of SDL2 (no video, sound, input or other devices, so none of the libraries they
# load) as a static library from Debian's own source package (apt-get source) of the installed
# SDL2, once per machine, for the autoplayer's search program. That program forks thousands of
# times, and every shared library it maps makes each fork dearer (the kernel copies its mappings
# and their chains at every fork); with this core and Debian's static SDL2_ttf it maps 16 objects
# instead of 65. The cache folder is named after the source version, the compiler version and this
# script; prints it on its last line.
#
#   tools/build_planner_sdl.sh                # builds what is missing, then prints the folder
#   DRIFTBLOCK_PLANNER_CACHE=DIR ...          # keep it elsewhere (default ~/.cache/driftblock-planner)
#   DRIFTBLOCK_BUILD_JOBS=N ...               # compile jobs (default: every core, at most 8)
set -euo pipefail

version="$(dpkg-query -W -f='${Version}\n' "libsdl2-dev:$(dpkg --print-architecture)" 2>/dev/null | head -1)" &&
  [ -n "$version" ] ||
  { echo "build_planner_sdl: libsdl2-dev is not installed" >&2; exit 1; }
compiler="$(cc --version | head -1)"
key="$(printf 'libsdl2=%s\n%s\n' "$version" "$compiler" | cat - "$0" | sha256sum | cut -c1-16)"
cache_root="${DRIFTBLOCK_PLANNER_CACHE:-$HOME/.cache/driftblock-planner}"
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Two builds configuring at once (a GCC and a Clang tree, say) wait for one another instead of
# wiping each other's work folder.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock-$key"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "build_planner_sdl: building SDL2's core into $prefix (once per machine)" >&2
work="$cache_root/.work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src"
cd "$work/src"
# Downloads into this folder; unpacking needs no root, and _apt cannot read it, which is fine.
apt-get source -qq "libsdl2=$version" >"$work/apt-source.log" 2>&1 || { cat "$work/apt-source.log" >&2; exit 1; }
src="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name 'libsdl2-2*' | head -1)"

# What the search's headless game uses of SDL is its memory, error, file, path and surface
# functions (through SDL_ttf); every subsystem that talks to a device is left out.
off=(VIDEO AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER RENDER LOCALE MISC DBUS IBUS LIBUDEV LIBSAMPLERATE TEST)
options=()
for name in "${off[@]}"; do options+=("-DSDL_$name=OFF"); done
cmake -S "$src" -B "$work/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON "${options[@]}" >"$work/build.log" 2>&1 &&
  cmake --build "$work/build" -j"${DRIFTBLOCK_BUILD_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}" >>"$work/build.log" 2>&1 &&
  cmake --install "$work/build" >>"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; echo "build_planner_sdl: failed; the whole log is $work/build.log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"

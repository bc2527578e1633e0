#!/usr/bin/env bash
# Builds the minimal SDL2 page (bench/web/minimal_page.cpp) with Debian's emscripten against the
# same SDL2 the game's page links (the web library cache that web/build_libs.sh keeps), into
# OUT (default build-web/minimal-site). Usage: bench/web/build.sh [OUT]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-web/minimal-site}"
libs="$("$root/web/build_libs.sh" | tail -1)"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$out"
em++ -O3 -std=c++17 -I"$libs/include/SDL2" "$root/bench/web/minimal_page.cpp" "$libs/lib/libSDL2.a" \
  -s ALLOW_MEMORY_GROWTH=1 -s ENVIRONMENT=web \
  -s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@"$root/web/sdl_library_functions.txt" -o "$out/minimal.js"
cp "$root/bench/web/index.html" "$out/index.html"
echo "$out"

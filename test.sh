#!/usr/bin/env bash
# Sets up everything that is missing, builds and runs every test: once in an optimised build and
# once more with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install_deps.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DDRIFTBLOCK_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
tools/check_package.sh build  # the Debian package: contents, one attempt from an unpacked tree, lintian

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDRIFTBLOCK_SANITIZE=ON -DBUILD_TESTING=ON -DDRIFTBLOCK_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")

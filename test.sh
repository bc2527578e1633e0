#!/usr/bin/env bash
# The one test command. Installs what is missing, checks the layout of the sources, builds and runs
# every test twice, both times with warnings as errors (with GCC in an optimised build, and with
# Clang under AddressSanitizer and UndefinedBehaviorSanitizer), then runs clang-tidy. Each stage
# prints one header line and how long it took; the first failing stage stops the run and is named.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

current_stage="" stage_start=0
trap 'rc=$?; if [ $rc -ne 0 ] && [ -n "$current_stage" ]; then
    echo "=== FAILED: $current_stage (after $((SECONDS - stage_start)) s)" >&2
fi' EXIT

# stage NAME COMMAND [ARGS...]: runs one stage under a header line.
stage() {
    current_stage="$1"
    shift
    echo "=== $current_stage"
    stage_start=$SECONDS
    "$@"
    echo "=== $current_stage: ok in $((SECONDS - stage_start)) s"
    current_stage=""
}

# build_and_test DIR CMAKE-OPTIONS...: configures DIR with the tests and warnings as errors, builds
# it and runs the whole suite there.
build_and_test() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" -DBUILD_TESTING=ON -DDRIFTBLOCK_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

stage "install deps" tools/install_deps.sh
stage "format check" tools/check_format.sh
stage "include directions" tools/check_includes.py
stage "platform knows no game" tools/check_platform_words.py
stage "GCC build and tests" build_and_test build -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDRIFTBLOCK_BENCH=ON
stage "Clang ASan+UBSan build and tests" build_and_test build-clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DDRIFTBLOCK_SANITIZE=ON -DDRIFTBLOCK_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
stage "clang-tidy" tools/run_clang_tidy.sh build-clang

# further stages: one line each, `stage "what it checks" path/to/script.sh`
stage "Debian packages" tools/check_package.sh build  # built twice (same bytes), installed in a scratch root and played, lintian
stage "fuzz harnesses, 5 s each" fuzz/run.sh 5
stage "web build" tests/web/run.sh  # under Node, and the page in headless chromium with touch events
stage "arm64 cross build" tools/build_arm64.sh  # Debian's aarch64 toolchain and :arm64 libraries
stage "same trace in every build" tools/check_same_trace.sh  # replays in GCC, Clang, web, arm64 under qemu; a browser's run

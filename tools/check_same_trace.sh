#!/usr/bin/env bash
# A run replays identically in every build and on every CPU. Plays both committed replays headless
# in the GCC build (build/, made by ./test.sh before this runs), a Clang build (build-clang/ when it
# holds a Clang-built program, otherwise a lean one made here in build-replay-clang/), the
# WebAssembly build under Node (build-web/, made by ./web.sh; a no-op when it is up to date) and
# the arm64 build under qemu-aarch64-static (build-arm64/, made by tools/build_arm64.sh; a no-op
# when it is up to date; its program must hold no fused multiply-add), and checks that each
# finishes the level, that its trace follows the trace format (build/driftblock-trace-check, the
# test suites' checker) and that all traces are byte-identical. Then runs the sine and cosine tests
# in WebAssembly and on arm64 (the same sweep hash as the desktop's), and has the page in headless
# chromium record a short run that the GCC and the arm64 build must replay to the page's own trace.
#   tools/check_same_trace.sh
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() {
    echo "check_same_trace: $*" >&2
    exit 1
}

[ -x build/driftblock ] || fail "no GCC build in build/ (./test.sh builds it first)"
[ -x build/driftblock-trace-check ] || fail "no trace checker in build/ (a build with -DBUILD_TESTING=ON makes it)"
builds=("gcc:build/driftblock")

compiler_of() { sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null; }
if [ -x build-clang/driftblock ] && [[ "$(compiler_of build-clang)" == *clang* ]]; then
    builds+=("clang:build-clang/driftblock")
else
    cmake -S . -B build-replay-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-replay-clang --target driftblock -j"$(nproc)" >/dev/null
    builds+=("clang:build-replay-clang/driftblock")
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

DRIFTBLOCK_WEB_TESTS=ON ./web.sh --build-only >"$scratch/web-build.log" 2>&1 ||
    { cat "$scratch/web-build.log"; fail "the web build failed"; }
builds+=("web:build-web/driftblock-node")

tools/build_arm64.sh >"$scratch/arm64-build.log" 2>&1 || { cat "$scratch/arm64-build.log"; fail "the arm64 build failed"; }
# Not one multiply and add fused into one rounding in the arm64 program, Box2D included (Debian's
# arm64 libbox2d holds about 1,700): that is what would move the physics there.
command -v aarch64-linux-gnu-objdump >/dev/null || fail "no aarch64-linux-gnu-objdump (binutils-aarch64-linux-gnu)"
fused="$(aarch64-linux-gnu-objdump -d build-arm64/driftblock | grep -cE '\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s' || true)"
[ "$fused" -eq 0 ] || fail "the arm64 program holds $fused fused multiply-add instructions"
echo "check_same_trace: arm64: no fused multiply-add in the program"
arm64=(qemu-aarch64-static build-arm64/driftblock)
builds+=("arm64:${arm64[*]}")

for replay in normal blind; do
    script="$src/tests/replays/$replay.input"
    last_ms="$(awk '$1 ~ /^[0-9]+$/ { ms = $1 } END { print ms }' "$script")"
    until_ms=$((last_ms + 3000))
    first=""
    for build in "${builds[@]}"; do
        name="${build%%:*}"
        read -ra program <<<"${build#*:}"  # the program, after the emulator that runs it if any
        data="$scratch/$replay-$name-data" trace="$scratch/$replay-$name.jsonl"
        mkdir -p "$data"
        "${program[@]}" --headless --input "$script" --trace "$trace" --data-dir "$data" --until "$until_ms" \
            >"$scratch/$replay-$name.out" 2>&1 || fail "$replay: the $name build failed: $(cat "$scratch/$replay-$name.out")"
        grep -q '"ev":"finish"' "$trace" || fail "$replay: the $name build does not finish the level"
        build/driftblock-trace-check "$trace" || fail "$replay: the $name build's trace breaks the trace format"
        if [ -z "$first" ]; then
            first="$name"
        elif ! cmp -s "$scratch/$replay-$first.jsonl" "$trace"; then
            diff "$scratch/$replay-$first.jsonl" "$trace" | head -5 >&2
            fail "$replay: the traces of the $first and $name builds differ"
        fi
    done
    echo "check_same_trace: $replay: $(wc -l <"$scratch/$replay-$first.jsonl") trace lines, identical in ${builds[*]%%:*}"
done

node --no-experimental-fetch build-web/test_platform.js --gtest_filter='DetMath.*' --gtest_color=no >"$scratch/det_math.log" 2>&1 ||
    { cat "$scratch/det_math.log"; fail "the sine and cosine tests fail in WebAssembly"; }
echo "check_same_trace: sine and cosine in WebAssembly: $(grep -E '^\[  PASSED  \]' "$scratch/det_math.log")"
qemu-aarch64-static build-arm64/test_det_math --gtest_color=no >"$scratch/det_math_arm64.log" 2>&1 ||
    { cat "$scratch/det_math_arm64.log"; fail "the sine and cosine tests fail on arm64"; }
echo "check_same_trace: sine and cosine on arm64: $(grep -E '^\[  PASSED  \]' "$scratch/det_math_arm64.log")"

# A run recorded by the page replays natively: every frame the page's trace holds in full (all but
# its last, which may still have been arriving) must be the same in the native trace.
/usr/bin/python3 tests/web/browser_test.py build-web/site --recorded-run "$scratch/web-run" >"$scratch/browser.log" 2>&1 ||
    { cat "$scratch/browser.log"; fail "the browser test with a recorded run failed"; }
web_trace="$scratch/web-run/trace.jsonl"
last_t="$(tail -n 1 "$web_trace" | sed -n 's/^{"t":\([0-9]*\),.*/\1/p')"
[ -n "$last_t" ] && [ "$last_t" -gt 1000 ] || fail "the page's trace of its recorded run is too short"
before_last() { awk -v last="$1" -F'[:,]' '$2 + 0 < last' "$2"; }
before_last "$last_t" "$web_trace" >"$scratch/web-part.jsonl"
grep -q '"ev":"death"' "$scratch/web-part.jsonl" || fail "the page's recorded run has no death before its last frame"
for build in "gcc:build/driftblock" "arm64:${arm64[*]}"; do
    name="${build%%:*}"
    read -ra program <<<"${build#*:}"
    mkdir -p "$scratch/web-run-$name-data"
    "${program[@]}" --headless --input "$scratch/web-run/run.input" --trace "$scratch/web-run-$name.jsonl" \
        --data-dir "$scratch/web-run-$name-data" --until "$last_t" >/dev/null 2>&1 ||
        fail "the $name build's replay of the page's run failed"
    before_last "$last_t" "$scratch/web-run-$name.jsonl" >"$scratch/$name-part.jsonl"
    if ! cmp -s "$scratch/web-part.jsonl" "$scratch/$name-part.jsonl"; then
        diff "$scratch/web-part.jsonl" "$scratch/$name-part.jsonl" | head -5 >&2
        fail "the page's recorded run replays to another trace in the $name build"
    fi
done
echo "check_same_trace: a run recorded in the browser ($(grep -c ' down ' "$scratch/web-run/run.input") touches," \
    "$(wc -l <"$scratch/web-part.jsonl") trace lines to ${last_t} ms) replays to the same trace in the gcc and arm64 builds"

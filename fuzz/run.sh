#!/usr/bin/env bash
# Builds the libFuzzer harnesses with Clang (ASan + UBSan) and runs each one for a bounded time on
# its committed seed corpus. Any crash, hang (an input taking over 10 s), leak or memory blow-up
# (over 2 GB) fails the run and leaves the input that did it in build-fuzz/findings/.
#
#   fuzz/run.sh            a few seconds per harness, as ./test.sh runs it
#   fuzz/run.sh 3600       an hour per harness; new inputs that reach new code collect in
#                          build-fuzz/corpus/<harness>/ (copy the useful ones into fuzz/corpus/)
#   fuzz/run.sh 3600 layout   only the named harnesses
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(input_script layout settings numbers statistics)

build=build-fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

mkdir -p "$build/findings"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for harness in "${harnesses[@]}"; do
    work="$build/corpus/$harness"
    mkdir -p "$work"
    seeds=("fuzz/corpus/$harness")
    # The level's own layout and the committed replays are the best seeds there are.
    [ "$harness" = layout ] && seeds+=("level/levels/level1")
    [ "$harness" = input_script ] && seeds+=("tests/replays")
    start=$SECONDS
    if ! "$build/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
        -print_final_stats=0 -artifact_prefix="$build/findings/$harness-" "$work" "${seeds[@]}" \
        >"$build/$harness.log" 2>&1; then
        tail -n 40 "$build/$harness.log" >&2
        echo "fuzz: $harness failed; the input is in $build/findings/" >&2
        exit 1
    fi
    runs=$(grep -o 'Done [0-9]* runs' "$build/$harness.log" | tail -n 1 || true)
    echo "fuzz: $harness: ${runs:-done} in $((SECONDS - start)) s, no crash, hang or leak"
done

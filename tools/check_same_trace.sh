#!/usr/bin/env bash
# Plays both committed replays headless in every build of the game and checks that each finishes
# the level and that all builds write byte-identical traces: the GCC build in build/ (made by
# ./test.sh before this runs) and a Clang build (build-clang/ when it holds a Clang-built program,
# otherwise a lean one made here in build-replay-clang/).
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

for replay in normal blind; do
    script="$src/tests/replays/$replay.input"
    last_ms="$(awk '$1 ~ /^[0-9]+$/ { ms = $1 } END { print ms }' "$script")"
    until_ms=$((last_ms + 3000))
    first=""
    for build in "${builds[@]}"; do
        name="${build%%:*}" program="${build#*:}"
        data="$scratch/$replay-$name-data" trace="$scratch/$replay-$name.jsonl"
        mkdir -p "$data"
        "$program" --headless --input "$script" --trace "$trace" --data-dir "$data" --until "$until_ms" \
            >"$scratch/$replay-$name.out" 2>&1 || fail "$replay: the $name build failed: $(cat "$scratch/$replay-$name.out")"
        grep -q '"ev":"finish"' "$trace" || fail "$replay: the $name build does not finish the level"
        if [ -z "$first" ]; then
            first="$name"
        elif ! cmp -s "$scratch/$replay-$first.jsonl" "$trace"; then
            diff "$scratch/$replay-$first.jsonl" "$trace" | head -5 >&2
            fail "$replay: the traces of the $first and $name builds differ"
        fi
    done
    echo "check_same_trace: $replay: $(wc -l <"$scratch/$replay-$first.jsonl") trace lines, identical in ${builds[*]%%:*}"
done

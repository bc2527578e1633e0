#!/usr/bin/env bash
# Runs clang-tidy, configured by .clang-tidy, over every source file of the game, its tests and its
# benchmarks, in parallel, with the compile commands of the build folder given (default build-clang).
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
[ -f "$build/compile_commands.json" ] || {
    echo "run_clang_tidy: $build/compile_commands.json is missing (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
    exit 1
}
log="$build/clang-tidy.log"
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$PWD/(app|autoplay|bench|level|platform|program|runtime|scene|screens|stats|tests)/" \
    >"$log" 2>&1 || status=$?
# A finding in a header shows once for every file that includes it: each is counted and shown once.
mapfile -t findings < <(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' | sort -u)
if [ ${#findings[@]} -ne 0 ] || [ "$status" -ne 0 ]; then
    if [ ${#findings[@]} -ne 0 ]; then printf '%s\n' "${findings[@]}" >&2; else tail -20 "$log" >&2; fi
    echo "run_clang_tidy: ${#findings[@]} findings (the full log with the notes: $log)" >&2
    exit 1
fi
echo "run_clang_tidy: no findings in $(grep -c '"file"' "$build/compile_commands.json") files"

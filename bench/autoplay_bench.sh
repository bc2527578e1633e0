#!/usr/bin/env bash
# Times the autoplayer's whole search on two cores for each mode and checks that it still finds
# the committed replays. Usage: bench/autoplay_bench.sh [--cores LIST] [BINARY [OTHER_BINARY ...]]
# (default build/driftblock; cores: the two least busy of the machine, as a taskset list); every
# binary is run for each mode in turn, side by side.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cores=""
if [ "${1:-}" = "--cores" ]; then
  cores="$2"
  shift 2
fi
[ -n "$cores" ] || cores="$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import window_bench; print(window_bench.free_cores(2))' "$root/bench")"
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$root/build/driftblock")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "cores $cores"
printf '%-8s %-40s %10s %s\n' mode binary seconds "same plan as tests/replays"
for mode in normal blind; do
  for binary in "${binaries[@]}"; do
    data="$work/data-$RANDOM"
    mkdir -p "$data"
    start=$(date +%s.%N)
    taskset -c "$cores" "$binary" --headless --autoplay "$mode" --record "$work/$mode.input" --data-dir "$data" \
      >/dev/null 2>"$work/log" || true
    end=$(date +%s.%N)
    same=no
    cmp -s "$work/$mode.input" "$root/tests/replays/$mode.input" && same=yes
    printf '%-8s %-40s %10.1f %s\n' "$mode" "$binary" "$(echo "$end - $start" | bc)" "$same"
  done
done

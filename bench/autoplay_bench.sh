#!/usr/bin/env bash
# Times the autoplayer's whole search on two cores for each mode and checks that it still finds
# the committed replays. Usage: bench/autoplay_bench.sh [BINARY [OTHER_BINARY ...]]
# (default build/driftblock); every binary is run for each mode in turn, side by side.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$root/build/driftblock")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-8s %-40s %10s %s\n' mode binary seconds "same plan as tests/replays"
for mode in normal blind; do
  for binary in "${binaries[@]}"; do
    data="$work/data-$RANDOM"
    mkdir -p "$data"
    start=$(date +%s.%N)
    taskset -c 0,1 "$binary" --headless --autoplay "$mode" --record "$work/$mode.input" --data-dir "$data" \
      >/dev/null 2>"$work/log" || true
    end=$(date +%s.%N)
    same=no
    cmp -s "$work/$mode.input" "$root/tests/replays/$mode.input" && same=yes
    printf '%-8s %-40s %10.1f %s\n' "$mode" "$binary" "$(echo "$end - $start" | bc)" "$same"
  done
done

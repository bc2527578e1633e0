#!/usr/bin/env bash
# Checks that every tracked C++ source is laid out as .clang-format says and names each file that
# is not. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1)"; then
    echo "check_format: ${#files[@]} files formatted"
    exit 0
fi
mapfile -t bad < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
    echo "$report" >&2  # clang-format itself failed (for example a bad .clang-format)
    exit 1
fi
echo "check_format: not formatted as .clang-format says:" >&2
printf '  %s\n' "${bad[@]}" >&2
echo "check_format: fix with: clang-format -i ${bad[*]}" >&2
exit 1

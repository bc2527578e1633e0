#!/usr/bin/env bash
# The web build's stage of ./test.sh: builds it (the libraries only when the cache folder has
# none for these versions), runs its test programs and two headless attempts under Node, then
# the page in headless chromium with touch events (tests/web/browser_test.py), and prints the
# sizes the page loads.
set -euo pipefail
cd "$(dirname "$0")/../.."

DRIFTBLOCK_WEB_TESTS=ON ./web.sh --build-only
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The web build's test programs (the statistics, the documents files, the sine and cosine) on its
# own code. A few cases need what Node's file layer does not have: processes of their own (fork),
# FIFOs (it makes a plain file), file modes that stop root and file locks. They run in the desktop
# build.
desktop_only=(
  DocumentsTest.SomethingOtherThanARegularFileReadsAsNothing
  DocumentsTest.OldFileSurvivesAWriteIntoAReadOnlyDirectory
  DocumentsTest.AFileThatCannotBeReadIsUnknownAndNeverOverwritten
  DocumentsTest.SomethingInAFilesPlaceIsUnreadableAndLeftAlone
  DocumentsTest.OneDirectoryIsLockedByOneHolderAtATime
  DocumentsTest.TheLockOfAKilledProcessIsGone
  StatisticsStoreTest.UnreadableFilesAreNeverOverwrittenByAnAttemptOrTheScreen
)
for suite in stats platform; do
  (IFS=:; node --no-experimental-fetch "build-web/test_$suite.js" --gtest_color=no --gtest_filter="-${desktop_only[*]}") \
    >"$scratch/$suite.log" 2>&1 || { cat "$scratch/$suite.log"; exit 1; }
  echo "web: test_$suite: $(grep -E "^\[  (PASSED|FAILED) " "$scratch/$suite.log")"
done

# The headless game under Node takes the desktop's options: tap PLAY, let the block die.
printf '0 tap 100 174\n' >"$scratch/play.input"
for attempt in 1 2; do
  build-web/driftblock-node --headless --data-dir "$scratch/data" --input "$scratch/play.input" --until 8000 \
    --trace "$scratch/trace.jsonl"
  node --no-experimental-fetch build-web/driftblock-trace-check.js "$scratch/trace.jsonl"
  grep -q "\"text\":\"This was attempt #$attempt\"" "$scratch/trace.jsonl" ||
    { echo "web: the headless Node run did not reach the fail screen of attempt $attempt" >&2; exit 1; }
done
echo "web: the headless Node build played two attempts and counted them"

/usr/bin/python3 tests/web/browser_test.py build-web/site

site=build-web/site
gz() { gzip -9c "$1" | wc -c; }
wasm="$(gz $site/driftblock.wasm)"
total=$(( wasm + $(gz $site/driftblock.js) + $(gz $site/driftblock.data) + $(gz $site/index.html) ))
echo "web: driftblock.wasm $(stat -c %s $site/driftblock.wasm) bytes, $wasm gzipped;" \
  "everything the page loads: $total bytes gzipped"

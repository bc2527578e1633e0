#!/usr/bin/env bash
# The web build's stage of ./test.sh: builds it (the libraries only when the cache folder has
# none for these versions), runs its test programs and two headless attempts under Node, then
# the page in headless chromium with touch events (tests/web/browser_test.py), builds the page a
# second time from a copy at another path and requires the same bytes, and prints the sizes the
# page loads.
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

# The page is reproducible: the tracked files copied to another path and built again give the same
# site, byte for byte (the data package's id, its file order, the re-encoded music, the build path).
again="$scratch/elsewhere/driftblock"
mkdir -p "$again"
git ls-files -z | xargs -0 cp --parents -t "$again"
start=$SECONDS
libs="$(web/build_libs.sh | tail -1)"
(cd "$again" && export NODE_PATH=/usr/share/nodejs && emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DDRIFTBLOCK_WEB_LIBS="$libs" >/dev/null && cmake --build build-web -j"$(nproc)" --target driftblock) \
  >"$scratch/again.log" 2>&1 || { tail -40 "$scratch/again.log"; echo "web: the second build failed" >&2; exit 1; }
diff <(cd build-web/site && find . -type f | sort) <(cd "$again/build-web/site" && find . -type f | sort) ||
  { echo "web: the second build made other files" >&2; exit 1; }
(cd build-web/site && find . -type f | sort) | while read -r f; do
  cmp "build-web/site/$f" "$again/build-web/site/$f" || { echo "web: $f differs between two builds of the same files" >&2; exit 1; }
done
echo "web: a second build at another path gave the same $(find build-web/site -type f | wc -l) files ($((SECONDS - start)) s)"

site=build-web/site
gz() { gzip -9c "$1" | wc -c; }
wasm="$(gz $site/driftblock.wasm)"
total=$(( wasm + $(gz $site/driftblock.js) + $(gz $site/driftblock.data) + $(gz $site/index.html) ))
echo "web: driftblock.wasm $(stat -c %s $site/driftblock.wasm) bytes, $wasm gzipped;" \
  "everything the page loads: $total bytes gzipped"

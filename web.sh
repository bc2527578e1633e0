#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the web libraries from Debian's source
# packages once (into a cache folder outside the clone), builds the game for the web into
# build-web/site/ (static files that any web server can host) and serves that folder on
# 127.0.0.1 for a local try.
#
#   ./web.sh                 # build and serve on http://127.0.0.1:8080/
#   ./web.sh --port 9000     # another port
#   ./web.sh --build-only    # build only
#
# The cache folder is ${DRIFTBLOCK_WEB_CACHE:-~/.cache/driftblock-web}. The build also makes
# build-web/driftblock-node, the same game under Node with the desktop's command line.
set -euo pipefail
cd "$(dirname "$0")"

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve="" ;;
    --port) port="$2"; shift ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see ./web.sh --help)" >&2; exit 2 ;;
  esac
  shift
done

web/install_deps.sh
libs="$(web/build_libs.sh | tail -1)"
# Emscripten's tools look for Node's modules in Debian's place.
export NODE_PATH=/usr/share/nodejs
# DRIFTBLOCK_WEB_TESTS=ON (as the test stage sets it) also builds the tests, with warnings as
# errors; a plain run leaves that choice as the build folder has it.
options=()
[ -n "${DRIFTBLOCK_WEB_TESTS:-}" ] && options=(-DBUILD_TESTING="$DRIFTBLOCK_WEB_TESTS" -DDRIFTBLOCK_WERROR="$DRIFTBLOCK_WEB_TESTS")
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DDRIFTBLOCK_WEB_LIBS="$libs" "${options[@]}" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "web.sh: the page is in build-web/site/"

if [ -n "$serve" ]; then
  echo "web.sh: serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi

#!/usr/bin/env bash
# Sets up everything that is missing, builds the game and starts it. Extra arguments go to the game
# (for example: ./play.sh --headless --until 3000 --trace -).
set -euo pipefail
cd "$(dirname "$0")"
tools/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target driftblock -j"$(nproc)"
exec build/driftblock "$@"

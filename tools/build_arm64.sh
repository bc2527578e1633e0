#!/usr/bin/env bash
# Cross-builds the game for 64-bit ARM into build-arm64/ (the program, its planner and the sine and
# cosine tests) with Debian's aarch64 toolchain against the multiarch :arm64 libraries, Box2D
# included (tools/build_box2d.sh, cached per compiler), and installs what that needs first: the
# arm64 architecture in dpkg, the toolchain, the libraries, ccache and qemu-aarch64-static, which
# runs the programs here (called by name, no binfmt needed). tools/check_same_trace.sh runs them.
#
#   tools/build_arm64.sh [BUILD_DIR]
#   DRIFTBLOCK_BOX2D=system tools/build_arm64.sh build-arm64-system   # with Debian's arm64 libbox2d
#
# The compiler's output is kept by ccache outside the clone (${DRIFTBLOCK_ARM64_CACHE:-
# ~/.cache/driftblock-arm64}), so a fresh clone on a machine that has built it before compiles
# almost nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-arm64}"
box2d="${DRIFTBLOCK_BOX2D:-source}"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "build_arm64: adding the arm64 architecture to dpkg"
    $sudo dpkg --add-architecture arm64
    $sudo apt-get update -qq
fi
# libjack-dev:arm64 is named because SDL_mixer's arm64 dependencies would otherwise pick JACK 2,
# which cannot sit beside the amd64 JACK that the amd64 SDL_mixer brings.
extra=()
[ "$box2d" = system ] && extra=(libbox2d-dev:arm64)
tools/install_deps.sh g++-aarch64-linux-gnu qemu-user-static ccache \
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libjack-dev:arm64 \
    libfontconfig-dev:arm64 libfmt-dev:arm64 libgtest-dev:arm64 "${extra[@]}"

export CCACHE_DIR="${DRIFTBLOCK_ARM64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/driftblock-arm64}/ccache"
# Hits across clones at other paths: paths inside the source folder are hashed relative to it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=2G
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=tools/cross/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DBUILD_TESTING=ON -DDRIFTBLOCK_WERROR=ON -DDRIFTBLOCK_BOX2D="$box2d" \
    -DDRIFTBLOCK_LEAN_PLANNER=OFF >/dev/null
cmake --build "$build" --target driftblock test_det_math -j"$(nproc)"

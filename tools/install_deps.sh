#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (and any named as arguments), skipping
# the ones already there. The build compiles Box2D from Debian's source package: when apt knows
# none, the machine's own archives get their source lines (tools/add_source_lines.py), so no
# archive is named here.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

packages=(
  build-essential cmake pkg-config file dpkg-dev
  clang libclang-rt-dev clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev
  libfontconfig-dev libexpat1-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  python3
)
packages+=("$@")  # a stage that needs more tools names them

sudo=""
need_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null || { echo "install_deps: need root (or sudo) to $1" >&2; exit 1; }
  sudo="sudo"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  need_root "install ${missing[*]}"
  echo "install_deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Python comes with the packages above, so this runs after them.
if ! apt-cache showsrc box2d 2>/dev/null | grep -q '^Version:'; then
  need_root "add the source lines of this machine's archives"
  echo "install_deps: apt knows no source packages; adding them for this machine's archives"
  $sudo /usr/bin/python3 "$here/add_source_lines.py"
  $sudo apt-get update -qq
  apt-cache showsrc box2d 2>/dev/null | grep -q '^Version:' ||
    { echo "install_deps: still no source package box2d in this machine's archives" >&2; exit 1; }
fi

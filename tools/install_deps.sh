#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (and any named as arguments), skipping
# the ones already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config file
  clang libclang-rt-dev clang-format clang-tidy
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev
  libfontconfig-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  python3
)
packages+=("$@")  # a stage that needs more tools names them

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install_deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install_deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

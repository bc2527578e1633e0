#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser test need, skipping the ones already
# there, and adds a source line for Debian's own suite when apt knows none (the web libraries are
# built from Debian's source packages).
set -euo pipefail

packages=(
  build-essential cmake pkg-config dpkg-dev emscripten nodejs
  nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev fonts-dejavu-core
  lame sox python3-fonttools
  chromium python3-websocket python3
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "web/install_deps: need root (or sudo) to install packages" >&2; exit 1; }
  sudo="sudo"
fi

updated=""
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  . /etc/os-release
  echo "web/install_deps: adding Debian's source packages for $VERSION_CODENAME"
  $sudo tee /etc/apt/sources.list.d/driftblock-debian-src.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update -qq
  updated=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "web/install_deps: installing ${missing[*]}"
[ -n "$updated" ] || $sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the web build and its browser test need, skipping the ones already
# there. The web libraries are built from Debian's source packages: when apt knows none, the
# machine's own archives get their source lines (tools/add_source_lines.py turns the `deb` entries
# of apt's configuration into `deb-src`), so no archive is named here.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

packages=(
  build-essential cmake pkg-config dpkg-dev emscripten nodejs
  nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev fonts-dejavu-core
  lame sox python3-fonttools
  chromium python3-websocket python3
)

sudo=""
need_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null || { echo "web/install_deps: need root (or sudo) to $1" >&2; exit 1; }
  sudo="sudo"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  need_root "install ${missing[*]}"
  echo "web/install_deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Python comes with the packages above, so this runs after them.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  need_root "add the source lines of this machine's archives"
  echo "web/install_deps: apt knows no source packages; adding them for this machine's archives"
  $sudo /usr/bin/python3 "$here/../tools/add_source_lines.py"
  $sudo apt-get update -qq
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' ||
    { echo "web/install_deps: still no source package libsdl2 in this machine's archives" >&2; exit 1; }
fi

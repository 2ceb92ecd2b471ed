#!/usr/bin/env bash
# Installs what Vellumark needs on Debian 12 (as root, with apt-get), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
shift || true

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev dpkg-dev file
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libfreeimage-dev libjpeg62-turbo-dev libturbojpeg0-dev libsdl2-dev libsndfile1-dev libexif-dev libiptcdata0-dev libexiv2-dev
  libtiff-dev libpng-dev libglib2.0-dev gsettings-desktop-schemas
  libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev googletest libbenchmark-dev bubblewrap debootstrap libxtst-dev libvips-tools
  fonts-liberation2 xvfb openbox
  chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run this script as root to install them" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" --parallel "$(nproc)"

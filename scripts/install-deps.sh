#!/usr/bin/env bash
# Installs every Debian 12 package the build, the content tools and the tests need.
# Runs apt-get as root, or through sudo when not root. Safe to run again.
set -euo pipefail
PACKAGES=(
  cmake ninja-build pkg-config g++ clang libfuzzer-14-dev libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl1 xvfb xauth
  libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libfreetype-dev libharfbuzz-dev
  fonts-noto-cjk fonts-noto-core fonts-dejavu-core xdg-utils xdg-user-dirs
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libzip-dev libzstd-dev libpng-dev
  libfmt-dev libspdlog-dev libvorbis-dev libogg-dev
  openclipart-png openclipart-svg libcairo2-dev librsvg2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nginx-light jq time
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

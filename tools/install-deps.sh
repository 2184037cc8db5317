#!/usr/bin/env bash
# Installs the Debian 12 packages Tapland needs to build, test and make its content.
# Only what is missing is installed; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-comic-neue fonts-dejavu-core
  libbox2d-dev libopenal-dev libsndfile1-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libswresample-dev
  libpugixml-dev nlohmann-json3-dev libutf8proc-dev libcurl4-openssl-dev libglm-dev
  libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  sox espeak-ng festival festvox-us-slt-hts ffmpeg xvfb python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Only what dpkg-query reports missing is installed, so a second run does nothing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git lld
  # tests and benchmarks (FCL: the collision benchmark's peer, never linked by the game)
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev libfcl-dev
  # XML
  libexpat1-dev
  # OpenGL, window toolkit and extension loader; software rendering under Xvfb
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev xvfb xauth libpng-dev
  libxrandr-dev libx11-dev libxxf86vm-dev
  # synthetic key and pointer events for the input tests
  libxtst-dev
  # images and fonts
  libsdl2-image-dev libfreetype-dev fonts-dejavu-core
  # the demo dialogs' JPEG picture
  libjpeg-dev
  # models
  libtinyobjloader-dev
  # audio
  libopenal-dev libsndfile1-dev libmpg123-dev
  # joystick and force feedback
  libsdl2-dev
  # video
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # speech
  libespeak-ng-dev espeak-ng-data sox
  # scripting
  liblua5.1-0-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update
# sudo clears the environment: the front end is set on the far side of it.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

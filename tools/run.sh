#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the bundled demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
# The game starts the speech tool from its working directory.
cp -f "$root/build/narrato" "$root/data/narrato"
cd "$root/data"
exec "$root/build/Vorantis"

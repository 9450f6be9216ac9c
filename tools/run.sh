#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it on the bundled demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)" --target Vorantis narrato
# The game writes its settings, saves and high scores into its working
# directory: it runs in build/run, whose links lead to data/.
bash "$root/tools/run-folder.sh" "$root/build/run" "$root/build/narrato"
cd "$root/build/run"
exec "$root/build/Vorantis"

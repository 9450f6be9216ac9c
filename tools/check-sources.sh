#!/usr/bin/env bash
# Source rules the compiler cannot check. Chances come from the game's own
# generator, never from the C library's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dirs=()
for d in core graphics audio input video world cockpit mission shell speechtool platform tests bench tools; do
  [ -d "$d" ] && dirs+=("$d")
done
hits=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' \
  '(^|[^A-Za-z0-9_.>:])(std::)?s?rand[[:space:]]*\(' "${dirs[@]}" || true)
if [ -n "$hits" ]; then
  echo "Use gameRand()/seedGameRand() instead of rand()/srand():"
  echo "$hits"
  exit 1
fi
echo "Source checks passed"

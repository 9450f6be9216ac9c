#!/usr/bin/env bash
# Source rules the compiler cannot check. Chances come from the game's own
# generator, never from the C library's; the game ends through one exit;
# the game's libraries form a stack in which every file includes only its
# own folder and the folders below it.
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

# The game ends through exitProcess (platform/StopSignals.h), which answers
# the status of a stop signal noted before; only it calls exit().
hits=$(grep -rnE --include='*.cpp' --include='*.h' '(^|[^A-Za-z0-9_])(std::)?exit[[:space:]]*\(' \
  core graphics audio input video world cockpit mission shell speechtool platform |
  grep -v '^platform/StopSignals.cpp:' || true)
if [ -n "$hits" ]; then
  echo "End the game with exitProcess() instead of exit():"
  echo "$hits"
  exit 1
fi

# The stack, bottom first. A folder may include its own files and those of
# the folders on the lines below it; never those of a folder on its own line
# or above.
layers=(
  "platform"
  "core"
  "graphics audio input speechtool"
  "video"
  "world"
  "cockpit"
  "mission"
  "shell"
)
declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do level[$folder]=$i; done
done
upward=""
for folder in "${!level[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line text; do
    included=${text#*\"}
    included=${included%%/*}
    [ -n "${level[$included]+set}" ] || continue
    [ "$included" = "$folder" ] && continue
    if [ "${level[$included]}" -ge "${level[$folder]}" ]; then
      upward+="$file:$line: $text"$'\n'
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$folder" || true)
done
if [ -n "$upward" ]; then
  echo "A file includes a folder on its own level or above (the stack in tools/check-sources.sh):"
  printf '%s' "$upward"
  exit 1
fi
echo "Source checks passed"

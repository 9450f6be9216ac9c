#!/usr/bin/env bash
# Fills a folder where the game can run on the demo data without touching
# data/: tools/run-folder.sh RUNDIR [NARRATO]
# Every file and folder of data/ gets a symbolic link in RUNDIR, and the
# speech tool (default build/narrato) one named "narrato". A file the game
# has written there (settings, saves, high scores, speech) is a real file and
# stays as it is; the game replaces a link by renaming a new file over it,
# so data/ never changes. Links already there are renewed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: tools/run-folder.sh RUNDIR [NARRATO]" >&2
  exit 2
fi
run=$1
narrato=${2:-$root/build/narrato}
mkdir -p "$run"
link() {
  local target=$1 name=$2
  if [ -e "$run/$name" ] && [ ! -L "$run/$name" ]; then
    return 0  # written by the game: kept
  fi
  ln -sfn "$target" "$run/$name"
}
for entry in "$root"/data/*; do
  link "$entry" "$(basename "$entry")"
done
if [ -e "$narrato" ]; then
  link "$(cd "$(dirname "$narrato")" && pwd)/$(basename "$narrato")" narrato
fi

#!/usr/bin/env bash
# Fills a folder where the game can run on the demo data without touching
# data/: tools/run-folder.sh RUNDIR [NARRATO]
# Every file and folder of data/ gets a symbolic link in RUNDIR, and the
# speech tool (default build/narrato) one named "narrato". The files the game
# writes back (settings, saves, high scores) are copied instead, since the
# game writes a linked file where its link leads; once there, a real file is
# the game's and stays as it is, so data/ never changes. Links already there
# are renewed. The folder briefing scripts speak into, "briefingspeech", is
# a real folder of RUNDIR, never a link (the game speaks into no folder that
# is a link): a data/briefingspeech left from when the game ran in data/ is
# not linked, and a link an older fill made there gives way to a folder.
# The files the game speaks into RUNDIR itself (a briefing's navigation
# points, "navN_at.wav" and "navN_leaving.wav", the speech tool's probe
# "temp.wav" and "speechout.wav") are never linked either, whatever data/
# holds from an earlier run there: the game would write them through the
# link into data/. A link an older fill made for one gives way, whether
# data/ still has the file or not.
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
# Whether the game writes a file of this name in its folder from nothing.
spoken() {
  [[ $1 =~ ^nav-?[0-9]+_(at|leaving)\.wav$ || $1 == temp.wav || $1 == speechout.wav ]]
}
copy() {
  local source=$1 name=$2
  if [ -L "$run/$name" ]; then rm -f "$run/$name"; fi
  if [ ! -e "$run/$name" ]; then cp "$source" "$run/$name"; fi
}
for entry in "$root"/data/*; do
  name=$(basename "$entry")
  case "$name" in
    settings.xml | savegames.xml | *.highscores.xml) copy "$entry" "$name" ;;
    briefingspeech) ;;
    *) if ! spoken "$name"; then link "$entry" "$name"; fi ;;
  esac
done
# Also where data/ no longer holds the file: a link leading nowhere is still
# written through.
for entry in "$run"/*; do
  name=$(basename "$entry")
  if [ -L "$entry" ] && spoken "$name"; then rm -f "$entry"; fi
done
if [ -L "$run/briefingspeech" ]; then rm -f "$run/briefingspeech"; fi
mkdir -p "$run/briefingspeech"
if [ -e "$narrato" ]; then
  link "$(cd "$(dirname "$narrato")" && pwd)/$(basename "$narrato")" narrato
fi

#!/usr/bin/env bash
# Fills a folder where the game can run on the demo data without touching
# data/: tools/run-folder.sh RUNDIR [NARRATO]
# Every file and folder of data/ gets a symbolic link in RUNDIR, and the
# speech tool (default build/narrato) one named "narrato". Links already
# there are renewed. No name the game writes in its folder is ever a link,
# since the game writes a linked file where its link leads (into data/):
# - the files it writes back (settings, saves, high scores) are copied from
#   data/ instead; once there, a real file is the game's and stays as it is;
# - the files it speaks into its folder (a briefing's navigation points,
#   "navN_at.wav" and "navN_leaving.wav", the speech tool's probe
#   "temp.wav" and "speechout.wav") get nothing, whatever data/ holds from
#   an earlier run there;
# - the folder briefing scripts speak into, "briefingspeech", is a real
#   folder of RUNDIR (the game speaks into no folder that is a link).
# A link an older fill made under one of those names gives way, whether
# data/ still has its file or not (a link leading nowhere is still written
# through). So data/ never changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: tools/run-folder.sh RUNDIR [NARRATO]" >&2
  exit 2
fi
run=$1
narrato=${2:-$root/build/narrato}
mkdir -p "$run"
# The files the game writes back, copied from data/.
copied() {
  [[ $1 == settings.xml || $1 == savegames.xml || $1 == *.highscores.xml ]]
}
# What the game makes in its folder from nothing.
spoken() {
  [[ $1 =~ ^nav-?[0-9]+_(at|leaving)\.wav$ || $1 == temp.wav || $1 == speechout.wav || $1 == briefingspeech ]]
}
for entry in "$run"/*; do
  name=$(basename "$entry")
  if [ -L "$entry" ] && { copied "$name" || spoken "$name"; }; then rm -f "$entry"; fi
done
link() {
  local target=$1 name=$2
  if [ -e "$run/$name" ] && [ ! -L "$run/$name" ]; then
    return 0  # written by the game: kept
  fi
  ln -sfn "$target" "$run/$name"
}
for entry in "$root"/data/*; do
  name=$(basename "$entry")
  if copied "$name"; then
    if [ ! -e "$run/$name" ]; then cp "$entry" "$run/$name"; fi
  elif ! spoken "$name"; then
    link "$entry" "$name"
  fi
done
mkdir -p "$run/briefingspeech"
if [ -e "$narrato" ]; then
  link "$(cd "$(dirname "$narrato")" && pwd)/$(basename "$narrato")" narrato
fi

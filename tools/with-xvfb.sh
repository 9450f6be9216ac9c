#!/usr/bin/env bash
# Runs a command under a virtual X server of its own. The server picks a free
# display number itself (-displayfd), so several runs on one machine never
# share or fight over a display. -noreset: the server must not reset when its
# last client leaves, or a test program starting at that moment is refused.
#   tools/with-xvfb.sh command [args...]
set -uo pipefail
dir=$(mktemp -d)
fifo="$dir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>"$dir/xvfb.log" &
server=$!
number=""
if ! read -r -t 30 number <"$fifo" || [ -z "$number" ]; then
  echo "The virtual X server did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
export DISPLAY=":$number"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status

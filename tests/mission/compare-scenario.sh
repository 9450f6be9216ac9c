#!/usr/bin/env bash
# Runs a scenario program and compares its printout with a golden log.
#   compare-scenario.sh GOLDEN PROGRAM [ARGUMENT...]
# With UPDATE_GOLDEN=1 the printout replaces the golden log instead.
set -euo pipefail
golden=$1
shift
out=$("$@")
if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
  printf '%s\n' "$out" > "$golden"
  exit 0
fi
diff -u "$golden" <(printf '%s\n' "$out")

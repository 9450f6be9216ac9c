#!/usr/bin/env bash
# Runs the mission scenario and compares its printout with the golden log.
#   compare-scenario.sh PROGRAM DATA_DIR GOLDEN
# With UPDATE_GOLDEN=1 the printout replaces the golden log instead.
set -euo pipefail
out=$("$1" "$2")
if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
  printf '%s\n' "$out" > "$3"
  exit 0
fi
diff -u "$3" <(printf '%s\n' "$out")

#!/usr/bin/env bash
# The game started where there is no X display: the engine must not abort
# (SFML would), but refuse to start with its log lines and exit code 1, and
# say why on the terminal too.
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
LOG="$(mktemp /tmp/zorvane-no-display-XXXXXX.log)"
ERRORS="$(mktemp /tmp/zorvane-no-display-XXXXXX.txt)"
trap 'rm -f "$LOG" "$ERRORS"' EXIT

status=0
env -u DISPLAY ZORVANE_LOG="$LOG" ALSOFT_DRIVERS=null timeout 60 "$GAME" 2>"$ERRORS" || status=$?
if [ "$status" -ne 1 ]; then
  echo "expected exit code 1 without a display, got $status" >&2
  cat "$LOG" >&2
  exit 1
fi

# Each line, in this order.
expected=(
  "DisplayManager::startUp(): Unable to allocate window!"
  "Error starting display manager!"
  "Error starting game manager!"
  "** Game engine stopped **"
)
# The messages, without the time and step-count prefix.
messages=$(sed -E 's/^[^ ]+ +[0-9]+ //' "$LOG")
line=0
for message in "${expected[@]}"; do
  found=$(printf '%s\n' "$messages" | tail -n +"$((line + 1))" | grep -n -x -F -m 1 -- "$message" | cut -d: -f1) || true
  if [ -z "$found" ]; then
    echo "missing or out of order in the log: $message" >&2
    cat "$LOG" >&2
    exit 1
  fi
  line=$((line + found))
done

# A manager that never started warns only at level 1, which is not logged.
if grep -q 'not started' "$LOG"; then
  echo "an unstarted manager wrote to the log:" >&2
  cat "$LOG" >&2
  exit 1
fi

for message in "${expected[@]:0:3}"; do
  if ! grep -q -F -- " $message" "$ERRORS"; then
    echo "not on the terminal: $message" >&2
    cat "$ERRORS" >&2
    exit 1
  fi
done
echo "no display: exit code 1 with the expected log lines and the reason on the terminal"

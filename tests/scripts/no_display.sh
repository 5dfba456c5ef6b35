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
  "DisplayManager::startUp(): Error! No display: DISPLAY is not set. To run without a window, set headless:true."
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

for message in "${expected[@]:0:4}"; do
  if ! grep -q -F -- " $message" "$ERRORS"; then
    echo "not on the terminal: $message" >&2
    cat "$ERRORS" >&2
    exit 1
  fi
done

# Every program on the engine says so the same way, whether DISPLAY is unset
# or names a display that cannot be opened: an example stands for them.
EXAMPLE="${ZV_BUILD_DIR:-build}/examples/moving_and_colliding"
if [ -x "$EXAMPLE" ]; then
  : >"$LOG.config"
  trap 'rm -f "$LOG" "$ERRORS" "$LOG.config"' EXIT
  for display in "" ":97"; do
    status=0
    if [ -z "$display" ]; then
      env -u DISPLAY ZORVANE_CONFIG="$LOG.config" ZORVANE_LOG="$LOG" ALSOFT_DRIVERS=null \
        timeout 60 "$EXAMPLE" 2>"$ERRORS" || status=$?
      reason="DISPLAY is not set. To run without a window, set headless:true."
    else
      DISPLAY="$display" ZORVANE_CONFIG="$LOG.config" ZORVANE_LOG="$LOG" ALSOFT_DRIVERS=null \
        timeout 60 "$EXAMPLE" 2>"$ERRORS" || status=$?
      reason="DISPLAY '$display' cannot be opened. To run without a window, set headless:true."
    fi
    if [ "$status" -ne 1 ] || ! grep -q -F -- "Error! No display: $reason" "$ERRORS"; then
      echo "example with DISPLAY='$display': exit code $status, standard error:" >&2
      cat "$ERRORS" >&2
      exit 1
    fi
  done
fi
echo "no display: exit code 1 with the expected log lines and the reason on the terminal"

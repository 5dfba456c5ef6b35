#!/usr/bin/env bash
# The real game stopped from outside on a virtual X server: Ctrl-C (SIGINT)
# during the splash screen and SIGTERM, SIGQUIT, SIGHUP and SIGPIPE on the
# start screen end it through the normal shut-down, with exit code 0 and a
# log that ends with its closing lines. A SIGKILL cannot be caught, but the
# log keeps every line written before it.
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

if [ -z "${ZV_STOP_DISPLAY_READY:-}" ]; then
  export ZV_STOP_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
WORK="$(mktemp -d /tmp/zorvane-stop-XXXXXX)"
LOG="$WORK/zorvane.log"
ERRORS="$WORK/stderr.txt"
PID=""

cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
    kill -KILL "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "stop_signal: FAILED: $*" >&2
  [ -s "$LOG" ] && tail -n 20 "$LOG" >&2
  [ -s "$ERRORS" ] && tail -n 20 "$ERRORS" >&2
  exit 1
}

# Starts the game and waits for its window; leaves its id in WINDOW.
start_game() {
  rm -f "$LOG"
  ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$LOG" "$GAME" 2>"$ERRORS" &
  PID=$!
  WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Starfall$' | head -n 1) ||
    fail "the game's window did not appear"
  # Written and not yet closed: the banner is in the file already.
  grep -q -- '\*\* Game engine started \*\*' "$LOG" || fail "the running game's log lacks its banner"
}

# Waits up to 10 s for the game to end; leaves its exit code in STATUS.
wait_for_end() {
  for _ in $(seq 50); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$PID" 2>/dev/null && fail "the game still runs 10 s after $1"
  STATUS=0
  wait "$PID" || STATUS=$?
  PID=""
}

expect_clean_end() {
  local signal=$1
  [ "$STATUS" -eq 0 ] || fail "exit code $STATUS after $signal"
  grep -q 'GameManager::run(): Note! Stop signal received. Setting game over.' "$LOG" ||
    fail "the log does not say why the game ended after $signal"
  tail -n 1 "$LOG" | grep -q -- '\*\* Game engine stopped \*\*' ||
    fail "the log does not end with the closing lines after $signal"
  echo "stop_signal: $signal ends the game cleanly"
}

# The splash runs for about three seconds: the signal comes in its middle.
start_game
kill -INT "$PID"
wait_for_end SIGINT
expect_clean_end "SIGINT during the splash"

for signal in TERM QUIT HUP PIPE; do
  start_game
  timeout 10 xdotool windowfocus --sync "$WINDOW" key space || fail "cannot skip the splash"
  sleep 1
  kill -"$signal" "$PID"
  wait_for_end "SIG$signal"
  expect_clean_end "SIG$signal on the start screen"
done

start_game
kill -KILL "$PID"
wait_for_end SIGKILL
grep -q -- '\*\* Game engine started \*\*' "$LOG" || fail "the log lost its lines to SIGKILL"
echo "stop_signal: a killed game leaves its log"

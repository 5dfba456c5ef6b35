#!/usr/bin/env bash
# Records a short game of Starfall in a real window on a virtual X server,
# driven by xdotool, and replays the recording headless: every step's hash
# must equal the recorded one.
#
# Run from the project root. ZV_BUILD_DIR names the build directory (default
# build).
set -euo pipefail

if [ -z "${ZV_REPLAY_DISPLAY_READY:-}" ]; then
  export ZV_REPLAY_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
# shellcheck source=support/scratch.bash
source tests/scripts/support/scratch.bash

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"
# shellcheck source=support/recorded-play.bash
source tests/scripts/support/recorded-play.bash

echo "replay_window: recording a game in a window"
echo "random_seed:0," >"$WORK/zv-config.txt"
record_play "$GAME" "$WORK/play.zvr" 6 "$WORK" || fail "the recorded game exited with $?"
grep -q "steps recorded" "$WORK/zorvane.log" || fail "the game did not say what it recorded"

echo "replay_window: replaying it headless"
ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/replay.log" \
  "$GAME" --replay "$WORK/play.zvr" --headless 2>"$WORK/replay.err" ||
  fail "the replay exited with $?: $(cat "$WORK/replay.err")"
grep -q "All [0-9]* steps equal the recording" "$WORK/replay.log" || fail "no verdict in the log"
echo "replay_window: passed"

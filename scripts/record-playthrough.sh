#!/usr/bin/env bash
# Records Starfall's play-through that tests/scripts/game_replay.sh replays:
# in a window on a virtual X server, driven by xdotool (splash skipped with
# a key, P, sweeps right and left with the letters and the arrows while
# firing with clicks and Space, a pause, the ship lost, Q from the game-over
# screen back to the start screen, Q there). Seeds are tried until the play
# took a power-up, lost the ship and scored; the recording and its final
# score (the start screen's last score) go to
# tests/data/starfall-playthrough.zvr and .score.
#
# Run it from the project root after a deliberate change of what the game
# does (its rules, sprites, waves, random draws): the old recording then no
# longer replays. ZV_BUILD_DIR names the build directory (default build).
set -euo pipefail

if [ -z "${ZV_RECORD_DISPLAY_READY:-}" ]; then
  export ZV_RECORD_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
DATA=tests/data/starfall-playthrough
WORK="$(mktemp -d /tmp/zorvane-record-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=../tests/scripts/support/recorded-play.bash
source tests/scripts/support/recorded-play.bash

for seed in 5 6 7 8 9 10 11 12 13 14; do
  echo "random_seed:$seed," >"$WORK/zv-config.txt"
  record_play "$GAME" "$WORK/play.zvr" 20 "$WORK" || continue
  ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/replay.log" \
    "$GAME" --replay "$WORK/play.zvr" --headless >/dev/null 2>&1 || continue
  # A power-up's name on its label in the world as the recording kept it
  # on the way; at the end, back on the start screen, the last score of a
  # game whose ship was lost.
  python3 tests/scripts/support/recording.py keyframes "$WORK/play.zvr" >"$WORK/keyframes.txt"
  grep -q 'view_string:[A-Za-z]*%20Shots' "$WORK/keyframes.txt" || continue
  score=$(grep -o 'view_string:Last%20score,view_value:[0-9]*' "$WORK/replay.log" | cut -d: -f3)
  [ "${score:-0}" -gt 0 ] || continue
  cp "$WORK/play.zvr" "$DATA.zvr"
  echo "$score" >"$DATA.score"
  echo "record-playthrough: $DATA.zvr, $(stat -c %s "$DATA.zvr") bytes, seed $seed, score $score"
  exit 0
done
echo "record-playthrough: no seed gave a power-up, a lost ship and points" >&2
exit 1

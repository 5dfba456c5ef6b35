#!/usr/bin/env bash
# Replays Starfall's recorded play-through (tests/data/starfall-playthrough,
# made by scripts/record-playthrough.sh) headless: every step must equal the
# recording, the last score on the start screen the one recorded, and
# standard output must be the verdict's one line. The recording was made
# with a best score in the player's state folder; the replay's state folder
# holds a damaged best-score file, which it must neither read (no warning)
# nor write. Then replays it against a wider enemy sprite: the replay must
# fail at the step the first wave appeared and name the enemies' wider boxes.
#
# Run from the project root. ZV_BUILD_DIR names the build directory (default
# build).
set -euo pipefail

GAME="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/zorvane-game"
DATA="$PWD/tests/data/starfall-playthrough"
# shellcheck source=support/scratch.bash
source tests/scripts/support/scratch.bash

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"

# replay DIR NAME: replays the recording headless in DIR, the log, standard
# output and standard error in WORK/NAME.log, NAME.out and NAME.err;
# answers the exit code.
replay() {
  (cd "$1" && XDG_STATE_HOME="$WORK/state" ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/$2.log" \
    "$GAME" --replay "$DATA.zvr" --headless >"$WORK/$2.out" 2>"$WORK/$2.err")
}

BEST="$WORK/state/zorvane/starfall-best-score.txt"
mkdir -p "$(dirname "$BEST")"
echo "no score" >"$BEST"

echo "game_replay: the play-through replays"
replay "$PWD" replay || fail "the replay exited with $? ($(cat "$WORK/replay.err"))"
grep -q "All [0-9]* steps equal the recording" "$WORK/replay.log" || fail "no verdict in the log"
score=$(grep -o 'view_string:Last%20score,view_value:-\?[0-9]*' "$WORK/replay.log" | cut -d: -f3)
[ "$score" = "$(cat "$DATA.score")" ] || fail "final score '$score', recorded $(cat "$DATA.score")"
steps=$(grep -o "All [0-9]* steps" "$WORK/replay.log" | cut -d' ' -f2)
[ "$(cat "$WORK/replay.out")" = "Replay: $steps steps compared, all equal to the recording." ] ||
  fail "standard output is not the verdict: $(cat "$WORK/replay.out")"
if grep -qE "(load|save)BestScore" "$WORK/replay.log"; then fail "the replay read the best-score file"; fi
[ "$(cat "$BEST")" = "no score" ] || fail "the replay wrote the best-score file"

echo "game_replay: a wider enemy sprite differs where the first wave appears"
# The wave appears in the step whose input holds the first press of P
# (key 51, action 0): count the steps of the recording before it.
first_wave=$(python3 tests/scripts/support/recording.py first-press 51 "$DATA.zvr")
mkdir "$WORK/wide"
cp -r sprites "$WORK/wide/"
ln -s "$PWD/sounds" "$WORK/wide/sounds"
ln -s "$PWD/zv-font.ttf" "$WORK/wide/zv-font.ttf"
# The simple format: frames, width, height, slowdown, colour, then the rows.
awk 'NR == 2 { print $0 + 2; next } NR > 5 { print $0 "##"; next } { print }' \
  sprites/enemy-spr.txt >"$WORK/wide/sprites/enemy-spr.txt"
if replay "$WORK/wide" wide; then fail "the replay with a wider enemy sprite succeeded"; fi
grep -q "Step $first_wave differs from the recording." "$WORK/wide.log" ||
  fail "not reported at step $first_wave: $(grep -m1 'differs' "$WORK/wide.log" || true)"
grep -q "(Enemy): box-horizontal recorded 5, replayed 7" "$WORK/wide.log" ||
  fail "the enemies' boxes are not named"
grep -q "Step $first_wave differs" "$WORK/wide.err" || fail "the difference is not on standard error"
grep -Eq "^Replay: [0-9]+ steps compared, step $first_wave differs from the recording\.$" \
  "$WORK/wide.out" || fail "standard output is not the verdict: $(cat "$WORK/wide.out")"
echo "game_replay: passed"

#!/usr/bin/env bash
# Replays Starfall's recorded play-through (tests/data/starfall-playthrough,
# made by scripts/record-playthrough.sh) headless: every step must equal the
# recording, the final score the one recorded, and standard output must be
# the verdict's one line. Then replays it against a
# wider enemy sprite: the replay must fail at the step the first wave
# appeared and name the enemies' wider boxes.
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
  (cd "$1" && ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/$2.log" \
    "$GAME" --replay "$DATA.zvr" --headless >"$WORK/$2.out" 2>"$WORK/$2.err")
}

echo "game_replay: the play-through replays"
replay "$PWD" replay || fail "the replay exited with $? ($(cat "$WORK/replay.err"))"
grep -q "All [0-9]* steps equal the recording" "$WORK/replay.log" || fail "no verdict in the log"
score=$(grep -o 'view_string:Points,view_value:-\?[0-9]*' "$WORK/replay.log" | cut -d: -f3)
[ "$score" = "$(cat "$DATA.score")" ] || fail "final score '$score', recorded $(cat "$DATA.score")"
steps=$(grep -o "All [0-9]* steps" "$WORK/replay.log" | cut -d' ' -f2)
[ "$(cat "$WORK/replay.out")" = "Replay: $steps steps compared, all equal to the recording." ] ||
  fail "standard output is not the verdict: $(cat "$WORK/replay.out")"

echo "game_replay: a wider enemy sprite differs where the first wave appears"
# The wave appears in the step whose input holds the first press of P
# (key 51, action 0): count the steps of the recording before it.
first_wave=$(python3 - "$DATA.zvr" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
(version,) = struct.unpack_from("<I", data, 8)
at = 12
# The engine version, the game, the settings and, from version 3, the session.
for _ in range(3 if version < 3 else 4):
    (size,) = struct.unpack_from("<I", data, at)
    at += 4 + size
at += 8  # seed, keyframe interval
steps = 0
sizes = {b"K"[0]: 5, b"M"[0]: 10, b"C"[0]: 0, b"S"[0]: 8, b"R"[0]: 8, b"E"[0]: 4}
while at < len(data):
    tag = data[at]
    at += 1
    if tag == b"K"[0] and struct.unpack_from("<iB", data, at) == (51, 0):
        print(steps)
        sys.exit(0)
    if tag == b"F"[0]:
        (packed,) = struct.unpack_from("<I", data, at + 8)
        at += 12 + packed
        continue
    steps += tag in b"SR"
    at += sizes[tag]
sys.exit("no P in the recording")
PY
)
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

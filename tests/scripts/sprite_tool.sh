#!/usr/bin/env bash
# zorvane-sprite as a game programmer runs it: check on a table of broken
# files (their exact FILE:LINE:COLUMN lines and exit codes), convert between
# the two formats byte for byte on the game's simple sprites and from a
# REXPaint picture made here, and show under tmux (the sprite and its
# backdrop, the next file, a file edited meanwhile, q).
#
# Run from the project root. ZV_BUILD_DIR names the build directory
# (default build).
set -euo pipefail
source tests/scripts/support/scratch.bash

TOOL="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/zorvane-sprite"
ROOT="$PWD"
cd "$WORK"

step() { echo "$TEST_NAME: $*"; }

# Runs the tool; its standard output in out.txt, error in err.txt, the exit
# code in $status.
run() {
  status=0
  "$TOOL" "$@" >out.txt 2>err.txt || status=$?
}

expect() {
  local want_status=$1 want_out=$2
  [ "$status" -eq "$want_status" ] ||
    fail "exit code $status, not $want_status; output: $(cat out.txt err.txt)"
  [ "$(cat out.txt)" = "$want_out" ] ||
    fail "output differs:$(printf '\n--- expected:\n%s\n--- got:\n%s' "$want_out" "$(cat out.txt)")"
}

step "check: a table of files"
printf '1\n3\n2\n-1\nRed\nabcd\nab\nxyz\n' >simple-faults.txt
printf '<HEADER>\nframes 2\nwidth 2\nheight 1\n</HEADER>\n<BODY>\nabc\nend\nxy\nzz\n</BODY>\n<FOOTER>\n</FOOTER>\n' >frame-faults.txt
printf '<HEADER>\nframes 1\nwidth 1\nheight 1\ncolour red\n</HEADER>\n<BODY>\nx\nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n' >misspelt.txt
printf '2\n3\n1\n0\nred\nab\n\n' >stripped.txt
printf '1\n1\n1\n0\nred\nx' >no-break.txt
printf '\x1f\x8b\x08\x00' >cut.xp
# A pipe would keep a reader waiting for ever.
mkfifo pipe.txt
cases=(
  "1|simple-faults.txt|simple-faults.txt:4:1: slowdown must be a number from 0 up, not '-1'
simple-faults.txt:5:1: unknown color 'Red': use black, red, green, yellow, blue, magenta, cyan or white
simple-faults.txt:6:4: line is 4 characters, the frame is 3 wide
simple-faults.txt:8:1: more lines after the last frame: the file must end with its last row"
  "1|frame-faults.txt|frame-faults.txt:7:3: line is 3 characters, the frame is 2 wide
frame-faults.txt:10:1: expected 'end' after the frame's last row, not 'zz'
frame-faults.txt:13:1: missing 'version' in the footer"
  "0|misspelt.txt|misspelt.txt:5:1: warning: unused header line 'colour red'
zorvane-sprite: 1 file checked, no problems, 1 warning"
  "0|stripped.txt|zorvane-sprite: 1 file checked, no problems, 2 short rows completed with blanks"
  "1|no-break.txt|no-break.txt:6:2: the file ends without a line break after this row"
  "1|missing.txt|missing.txt: cannot open the file"
  "1|pipe.txt|pipe.txt: cannot open the file"
  "1|cut.xp|cut.xp: the packed data ends early"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r want_status file want_out <<<"$entry"
  # read stops at the first line: take the whole expectation.
  want_out="${entry#*|*|}"
  run check "$file"
  expect "$want_status" "$want_out"
done
run check "$ROOT"/sprites/*
expect 0 "zorvane-sprite: 10 files checked, no problems"
# Only the broken file's lines, but exit code 1 for the lot.
run check "$ROOT/sprites/hero-spr.txt" no-break.txt
expect 1 "no-break.txt:6:2: the file ends without a line break after this row"
run
[ "$status" -eq 2 ] && grep -q '^Usage: zorvane-sprite check FILE' err.txt || fail "no usage without a command"

step "convert: simple to sectioned and back, byte for byte"
for sprite in "$ROOT"/sprites/*; do
  head -n 1 "$sprite" | grep -q '^<HEADER>$' && continue
  name=$(basename "$sprite" .txt)
  run convert "$sprite" "$name-sectioned.txt"
  expect 0 ""
  head -n 1 "$name-sectioned.txt" | grep -q '^<HEADER>$' || fail "$name: not made sectioned"
  run check "$name-sectioned.txt"
  expect 0 "zorvane-sprite: 1 file checked, no problems"
  run convert "$name-sectioned.txt" "$name-simple.txt"
  expect 0 ""
  cmp "$sprite" "$name-simple.txt" || fail "$name: the way back differs from the game's file"
done

step "convert: sectioned to simple says what the simple format cannot hold"
run convert "$ROOT/sprites/boss-spr.txt" boss-simple.txt
expect 0 ""
[ "$(cat err.txt)" = "zorvane-sprite: note: the simple format has no transparency: every ' ' is drawn, covering what is behind it" ] ||
  fail "no note of the transparency: $(cat err.txt)"
run check boss-simple.txt
expect 0 "zorvane-sprite: 1 file checked, no problems"
run convert frame-faults.txt out.txt
[ "$status" -eq 1 ] && grep -q '^frame-faults.txt:7:3: ' err.txt || fail "a broken input was converted: $(cat err.txt)"

step "convert: a REXPaint picture"
# Version, layer count, then each layer's width, height and cells column by
# column: a 32-bit glyph and two colours of three bytes; gzip-packed.
python3 - <<'PY'
import gzip, struct
ROWS = ["/A\\", "#=#"]
CLEAR = (255, 0, 255)
data = struct.pack("<ii", -1, 1) + struct.pack("<ii", 3, 2)
for x in range(3):
    for y in range(2):
        ch = ROWS[y][x]
        bg = CLEAR if ch == "#" else (0, 0, 0)
        data += struct.pack("<I", 32 if ch == "#" else ord(ch)) + bytes((0, 255, 255)) + bytes(bg)
open("ship.xp", "wb").write(gzip.compress(data))
PY
run convert --slowdown 2 ship.xp ship.txt
expect 0 ""
[ "$(cat ship.txt)" = "$(printf '<HEADER>\nframes 1\nwidth 3\nheight 2\ncolor cyan\ntransparency  \nslowdown 2\n</HEADER>\n<BODY>\n/A\\\n = \nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>')" ] ||
  fail "the picture converted to: $(cat ship.txt)"
run check ship.xp ship.txt
expect 0 "zorvane-sprite: 2 files checked, no problems"

command -v tmux >/dev/null || { echo "$TEST_NAME: no tmux, show not tried"; exit 0; }
step "show: in a terminal under tmux"
PANE=show
source "$ROOT/tests/scripts/support/tmux.bash"
cp "$ROOT/sprites/hero-spr.txt" hero.txt
open_pane 90 28
wait_shows() { wait_for 10 shows "$1" || fail "the pane never showed '$1':$(printf '\n')$(screen)"; }
keys "'$TOOL' show hero.txt '$ROOT/sprites/boss-spr.txt'; echo exit=\$?" Enter
wait_shows "hero.txt (1 of 2)"
wait_shows "/|\\"
wait_shows "5 x 3  slowdown 6  cyan"
wait_shows "n: next   p: previous   q: quit"
keys n
wait_shows "boss-spr.txt (2 of 2)"
# The backdrop's dots show through the boss's transparent blanks.
wait_shows "..._/===\\_..."
keys p
wait_shows "hero.txt (1 of 2)"
# Saved while shown: the new frames show.
printf '1\n5\n3\n6\nyellow\n \\o/ \n  |  \n / \\ \n' >hero.txt
wait_shows "\\o/"
wait_shows "frame 1/1  5 x 3  slowdown 6  yellow"
keys q
wait_shows "exit=0"

step "show: a broken file is not shown"
run show no-break.txt
[ "$status" -eq 1 ] && [ "$(cat err.txt)" = "no-break.txt:6:2: the file ends without a line break after this row" ] ||
  fail "show took a broken file: $status $(cat err.txt)"
step "passed"

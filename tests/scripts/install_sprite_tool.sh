#!/usr/bin/env bash
# zorvane-sprite installed with the engine into a temporary prefix, run from
# elsewhere as a game programmer would: it checks the starter's sprite and
# the game's installed ones, names a broken file's line and column, and
# converts.
set -euo pipefail
source "$(dirname "$0")/support/installed.bash"

install_engine
TOOL="$PREFIX/bin/zorvane-sprite"
[ -x "$TOOL" ] || fail "no zorvane-sprite in $PREFIX/bin"
mkdir "$WORK/elsewhere"
cd "$WORK/elsewhere"

step "checking installed sprites"
out=$("$TOOL" check "$SOURCE_ROOT/examples/starter/sprites/"* "$PREFIX"/share/zorvane/sprites/*) ||
  fail "check failed on sprites that load: $out"
echo "$out" | grep -q '^zorvane-sprite: 11 files checked, no problems$' || fail "unexpected summary: $out"

step "a broken file"
printf '1\n3\n1\n0\nred\nabcd\n' >broken.txt
status=0
out=$("$TOOL" check broken.txt) || status=$?
[ "$status" -eq 1 ] && [ "$out" = "broken.txt:6:4: line is 4 characters, the frame is 3 wide" ] ||
  fail "check of a broken file gave $status: $out"

step "converting"
"$TOOL" convert "$PREFIX/share/zorvane/sprites/hero-spr.txt" hero.txt 2>err.txt || fail "convert failed: $(cat err.txt)"
head -n 1 hero.txt | grep -q '^<HEADER>$' || fail "not converted to the sectioned format"
[ -z "$(ls -A "$WORK/elsewhere" | grep -v -x -e broken.txt -e hero.txt -e err.txt)" ] ||
  fail "the tool wrote other files: $(ls -A)"
step "passed"

#!/usr/bin/env bash
# Sprites edited while the game runs: Starfall in a terminal under tmux, with
# reload_sprites:true, playing from a copy of its data. The hero's sprite
# file is rewritten during a game: the pane shows the new frame within a
# second. A broken rewrite keeps the last good one, and the log and standard
# error say why. While recording, a rewrite changes nothing.
#
# Run from the project root. ZV_BUILD_DIR names the build directory
# (default build).
set -euo pipefail
command -v tmux >/dev/null || { echo "sprite_reload: no tmux, skipped"; exit 77; }
source tests/scripts/support/scratch.bash

GAME="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/zorvane-game"
ROOT="$PWD"
PANE=game
source tests/scripts/support/tmux.bash

step() { echo "$TEST_NAME: $*"; }
hero() { printf '2\n5\n3\n6\ncyan\n%s\n%s\n%s\n%s\n%s\n%s\n' "$@" >"$WORK/sprites/hero-spr.txt"; }

cp -r "$ROOT/sprites" "$WORK/sprites"
ln -s "$ROOT/sounds" "$WORK/sounds"
# The first wave holds its fire at this seed, so the hero lives until Q.
printf 'random_seed:144107,\nreload_sprites:true,\n' >"$WORK/zv-config.txt"
open_pane 80 24

# Starts the game with the options given, past the splash into a game.
play() {
  keys "clear; ZORVANE_CONFIG=zv-config.txt ZORVANE_LOG=zorvane.log '$GAME' --terminal --no-sound $* 2>stderr.txt; echo exit=\$?" Enter
  wait_for 20 shows "P  play" || { keys " "; wait_for 20 shows "P  play"; } || fail "no start screen"
  keys p
  wait_for 20 shows "Points" || fail "no game after P"
  wait_for 5 shows "<=o=>" || fail "no hero"
}

quit() {
  keys q
  wait_for 10 shows "P  play" || fail "Q did not end the game"
  keys q
  wait_for 15 shows "exit=0" || fail "the game did not end with status 0: $(screen)"
}

step "a rewritten hero shows within a second"
play
hero "  H  " "[HHH]" "<HHH>" "  H  " "[HHH]" "<HHH>"
wait_for 1 shows "[HHH]" || fail "the new hero did not show within a second: $(screen)"

step "a broken rewrite keeps the last good frames and says why"
hero "  X  " "[XXXX]" "<XXX>" "  X  " "[XXX]" "<XXX>"
sleep 1
shows "[HHH]" || fail "the hero did not keep its frames: $(screen)"
! shows "XXX" || fail "the broken frames showed"
why="RM::reloadSprites(): Error! sprites/hero-spr.txt:7:6: line is 6 characters, the frame is 5 wide (sprite 'hero' keeps its frames)"
grep -qF "$why" "$WORK/zorvane.log" || fail "the log does not say why: $(tail "$WORK/zorvane.log")"
# Fixed again, it shows.
hero "  O  " "[OOO]" "<OOO>" "  O  " "[OOO]" "<OOO>"
wait_for 1 shows "[OOO]" || fail "the fixed hero did not show: $(screen)"
quit
grep -qF "$why" "$WORK/stderr.txt" || fail "standard error does not say why: $(cat "$WORK/stderr.txt")"

step "while recording, files are not read again"
cp "$ROOT/sprites/hero-spr.txt" "$WORK/sprites/hero-spr.txt"
play --record play.zvr
hero "  H  " "[HHH]" "<HHH>" "  H  " "[HHH]" "<HHH>"
sleep 1.5
# The hero's two frames alternate: either shows the old sprite.
{ shows "<=o=>" || shows "<-o->"; } && ! shows "[HHH]" ||
  fail "a recording game reloaded its hero: $(screen)"
quit
! grep -q "reloaded from" "$WORK/zorvane.log" || fail "the log says a sprite was reloaded while recording"
step "passed"

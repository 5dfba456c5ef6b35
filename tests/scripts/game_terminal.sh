#!/usr/bin/env bash
# Plays the real game in a terminal, end to end, under tmux: a shell in an
# 80 x 24 pane starts the game with --terminal. Checks the splash and the
# start screen with its keys, that P starts a game whose score reads
# "Points", that pressing D and the arrow keys moves the hero, that a key
# reported by the kitty keyboard protocol stays down until its release, that
# Space held fires and scores, that P pauses the game (the screen stands
# still) and P again resumes it, that Q gives up the game, Q on the game-over
# screen (which shows the final score) brings the start screen back at once
# with the last and the best score, and Q there quits with status 0 and gives
# the terminal back (normal screen without game text, cursor shown, the
# shell echoes what is typed), that the best score is there in the next run
# and a damaged best-score file is ignored with a warning in the log, that
# Ctrl-C, Ctrl-\ (SIGQUIT) and a broken pipe (SIGPIPE) end the game the same
# way and finish a recording in progress, that an SSH session that drops (its
# terminal hung up, SIGHUP) ends the game with its log and recording
# finished, that a too small terminal gets its message and play resumes once
# it is large enough, that a larger one centres the grid, that a terminal
# that cannot draw (TERM=dumb) is refused with a line, and that without a
# terminal the game says so and exits with code 1.
#
# The first game runs with no audio device: no screen captured while the
# game draws may hold a line of the log or of a library, and the no-audio
# line is shown once the terminal is given back. Reads the screen by polling
# tmux with deadlines.
#
# Run from the project root. ZV_BUILD_DIR names the build directory
# (default build). With ZV_TERM_KEEP=1 the work directory is kept.
set -euo pipefail

command -v tmux >/dev/null || { echo "game_terminal: no tmux, skipped"; exit 77; }

GAME="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/zorvane-game"
WORK="$(mktemp -d /tmp/zorvane-term-XXXXXX)"
LOG="$WORK/zorvane.log"
CONFIG="$WORK/zv-config.txt"
SERVER="zv-term-$$"
PANE="game"

tm() { tmux -L "$SERVER" "$@"; }

cleanup() {
  local status=$?
  tm kill-server 2>/dev/null || true
  if [ "$status" -ne 0 ] || [ -n "${ZV_TERM_KEEP:-}" ]; then
    echo "game_terminal: log and screens kept in $WORK"
  else
    # The verdict is given: a shell still exiting in the pane must not
    # turn it into a failure.
    rm -rf "$WORK" || true
  fi
}
trap cleanup EXIT

SCREEN_COUNT=0
fail() {
  echo "game_terminal: FAILED: $*" >&2
  echo "---- the screen:" >&2
  screen >&2 || true
  if [ -s "$LOG" ]; then
    echo "---- last lines of the game's log:" >&2
    tail -n 20 "$LOG" >&2
  fi
  exit 1
}

step() { echo "game_terminal: $*"; }

# What the pane shows now, also kept in the work directory; a screen taken
# while the game held the alternate screen (before and after) is marked so.
screen() {
  SCREEN_COUNT=$((SCREEN_COUNT + 1))
  local name before after
  name="$WORK/screen-$(printf '%03d' "$SCREEN_COUNT")"
  before=$(tm display -p -t "$PANE" '#{alternate_on}')
  tm capture-pane -p -t "$PANE" >"$name.txt"
  after=$(tm display -p -t "$PANE" '#{alternate_on}')
  [ "$before$after" = 11 ] && mv "$name.txt" "$name-game.txt" && name="$name-game"
  cat "$name.txt"
}
# The pane with wrapped lines joined, for long lines of the normal screen.
joined() { tm capture-pane -p -J -t "$PANE"; }

# A line of the log ("hh:mm:ss step ...") or of a library on the game's picture.
LOG_TEXT='[0-9]{2}:[0-9]{2}:[0-9]{2} +[0-9]+ |Warning!|Error!|Note!|AL lib|SFML:|Output:'
check_game_screens_clean() {
  local found
  found=$(grep -lE "$LOG_TEXT" "$WORK"/screen-*-game.txt || true)
  [ -z "$found" ] || fail "log text on the game's picture in $found"
}
shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }

# Polls until the check passes, for at most the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

keys() { tm send-keys -t "$PANE" "$@"; }

# Starts the game from the shell; arguments go before the command (a
# variable) and after it (options).
run_game() {
  local before=${1:-} after=${2:-}
  keys "clear; $before ZORVANE_CONFIG='$CONFIG' ZORVANE_LOG='$LOG' '$GAME' --terminal $after; echo \"exit=\$?\"" Enter
}

# Starts the game and waits for its start screen.
start_game() {
  run_game "$@"
  wait_for 20 shows "P  play" || fail "the start screen did not appear"
}

# The game's process, a child of the pane's shell.
game_pid() { pgrep -P "$(tm display -p -t "${1:-$PANE}" '#{pane_pid}')" -x zorvane-game; }

# The recording is whole: it replays to its end, every step equal.
check_replays() {
  ZORVANE_CONFIG="$CONFIG" ZORVANE_LOG="$WORK/replay.log" "$GAME" --replay "$1" --headless \
    >/dev/null 2>&1 || fail "the recording $1 does not replay: $(tail -n 3 "$WORK/replay.log")"
}

# The log was closed by the normal shut-down, after the stop signal.
check_log_finished() {
  grep -q 'GameManager::run(): Note! Stop signal received. Setting game over.' "$LOG" ||
    fail "the log does not say a stop signal ended the game"
  tail -n 1 "$LOG" | grep -q -- '\*\* Game engine stopped \*\*' ||
    fail "the log does not end with its closing lines"
}

# Waits for the game to end and checks its status and the terminal.
check_ended_and_restored() {
  wait_for 15 shows "exit=" || fail "the game did not end"
  shows "exit=0" || fail "the game did not end with status 0"
  [ "$(tm display -p -t "$PANE" '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  [ "$(tm display -p -t "$PANE" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  hides "Points" && hides "P  play" || fail "game text left on the normal screen"
  keys "echo typed-\$((6 * 7))" Enter
  wait_for 5 shows "typed-42" || fail "the shell does not run what is typed"
  shows 'echo typed-$((6 * 7))' || fail "the shell does not echo what is typed"
}

# The column of the hero's middle row ("/|\") in the bottom rows, 1-based.
hero_column() { screen | tail -n 4 | awk '{ i = index($0, "/|\\") } i { print i; exit }'; }

# Where the score's label lies: "<row> <column>", 1-based.
points_place() { screen | awk '{ i = index($0, "Points") } i { print NR, i; exit }'; }

# The score of the game under way.
points() { screen | grep -o 'Points [0-9]*' | cut -d' ' -f2; }

# A key held down in a classic terminal: its byte, then its repeats, closer
# together than a repeat gap, for the given number of tenths of a second.
hold_key() {
  local key=$1 tenths=$2
  for _ in $(seq $((tenths * 2))); do
    keys "$key"
    sleep 0.05
  done
}

# Nanoseconds since the epoch.
now_ns() { date +%s%N; }

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"
# Defaults but for the seed: with it the first wave holds its fire, so the
# hero lives until Q.
echo "random_seed:144107," >"$CONFIG"
# The shell's HOME is the work directory: the player's state folder is in it.
BEST="$WORK/.local/state/zorvane/starfall-best-score.txt"

step "without a terminal it says so and exits with code 1"
status=0
ZORVANE_CONFIG="$CONFIG" ZORVANE_LOG="$LOG" ALSOFT_DRIVERS=null "$GAME" --terminal \
  </dev/null >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
[ "$status" -eq 1 ] || fail "exit code $status without a terminal"
grep -q "must be a terminal" "$WORK/stderr" || fail "standard error does not say a terminal is needed"
rm -f "$LOG"

tm -f /dev/null new-session -d -s "$PANE" -c "$(pwd)" -x 80 -y 24 \
  "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null PS1='$ ' bash --norc --noprofile"
tm set -g status off
wait_for 5 shows '$' || fail "no shell prompt"

# An SSH session that drops: a pane of its own, whose interactive shell
# passes the hang-up on to the game a second time. Started now, it plays on
# while the main pane is tried, and is hung up near the end.
HANG_UP="$WORK/hang-up"
tm new-session -d -s hang-up -c "$(pwd)" -x 80 -y 24 \
  "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null PS1='$ ' bash --norc --noprofile -i"
tm send-keys -t hang-up "ZORVANE_CONFIG='$CONFIG' ZORVANE_LOG='$HANG_UP.log' '$GAME' --terminal --record '$HANG_UP.zvr'" Enter

step "with no audio device: the splash screen, the start screen, then P starts a game"
run_game ALSOFT_DRIVERS=no-such-driver
wait_for 10 shows "/ /__" || fail "the splash screen did not appear"
wait_for 20 shows "P  play" || fail "the start screen did not appear"
shows "A D or arrows  move    Space or left button  fire    P or Esc  pause" ||
  fail "the start screen does not list the keys"
keys p
wait_for 20 shows "Points" || fail "no score reading Points after P"

step "pressing D moves the hero right"
start_column=$(hero_column)
[ -n "$start_column" ] || fail "no hero in the bottom rows"
moved_right() {
  keys d
  local column
  column=$(hero_column)
  [ -n "$column" ] && [ "$column" -ge $((start_column + 4)) ]
}
wait_for 20 moved_right || fail "the hero did not move right (from column $start_column)"

step "a key reported by the kitty protocol stays down until its release"
# One press of D and no repeats: a classic terminal's key would come up
# after half a second (some 5 cells of travel); this one keeps going.
start_column=$(hero_column)
tm send-keys -t "$PANE" -H 1b 5b 31 30 30 75 # ESC [ 100 u: D pressed
kept_moving() {
  local column
  column=$(hero_column)
  [ -n "$column" ] && [ "$column" -ge $((start_column + 12)) ]
}
wait_for 20 kept_moving || fail "the hero stopped before the key's release (from column $start_column)"
tm send-keys -t "$PANE" -H 1b 5b 31 30 30 3b 31 3a 33 75 # ESC [ 100 ; 1 : 3 u: D released

step "the left arrow moves the hero left"
start_column=$(hero_column)
moved_left() {
  keys Left
  local column
  column=$(hero_column)
  [ -n "$column" ] && [ "$column" -le $((start_column - 4)) ]
}
wait_for 20 moved_left || fail "the hero did not move left (from column $start_column)"

step "Space held fires at the fire rate and shoots enemies down"
# Under a gap of the formation the shots fly through: a step aside then.
scored() {
  hold_key Space 20
  [ "$(points)" -gt 0 ] 2>/dev/null && return 0
  keys Right
  return 1
}
wait_for 40 scored || fail "no points after holding Space"

step "P pauses the game, and P again resumes it"
sleep 1 # the press of P that started the game is over
keys p
wait_for 5 shows "Paused" || fail "no sign of the pause"
before=$(screen)
sleep 1
[ "$(screen)" = "$before" ] || fail "the screen changed while paused"
keys p
wait_for 5 hides "Paused" || fail "the pause did not end on P"
sleep 1
[ "$(screen)" != "$before" ] || fail "the game did not go on after the pause"

step "Q gives up; Q on the game-over screen brings the start screen back at once"
final=$(points)
keys q
gave_up=$(now_ns)
wait_for 10 shows "Final score $final" || fail "no final score $final on the game-over screen"
# A key's byte holds it down for half a second: only then is a second Q a press.
sleep 1
keys q
wait_for 10 shows "P  play" || fail "the start screen did not come back after Q"
# The game-over screen plays for 4.2 s at the least.
[ $((($(now_ns) - gave_up) / 1000000)) -lt 4000 ] ||
  fail "the start screen came only after the game-over screen had played"
shows "Last score $final   Best score $final" || fail "the start screen does not show the scores"
[ "$(cat "$BEST")" = "$final" ] || fail "the best score file holds '$(cat "$BEST")', not $final"

step "Q on the start screen quits"
sleep 1
keys q
check_ended_and_restored

step "no log text was on the game's picture; the no-audio line follows the game"
ls "$WORK"/screen-*-game.txt >/dev/null 2>&1 || fail "no screen was captured during the game"
check_game_screens_clean
joined | grep -qF "soundIsOn(): Warning! no audio device: sound is off" ||
  fail "the no-audio line is not shown after the game"

step "the best score is there in the next run"
start_game
shows "Best score $final" || fail "the best score $final did not survive the run"
keys q
check_ended_and_restored

step "a damaged best-score file is ignored with a warning"
echo "lots of points" >"$BEST"
rm -f "$LOG"
start_game
hides "Best score" || fail "a damaged best-score file gave a best score"
grep -qF "loadBestScore(): Warning! '$BEST' holds no score: ignored." "$LOG" ||
  fail "no warning about the damaged best-score file in the log"
keys q
check_ended_and_restored

step "Ctrl-C ends the game and restores the terminal"
start_game
keys C-c
check_ended_and_restored

step "a broken pipe (SIGPIPE) ends the game, restores the terminal and finishes the recording"
start_game "" "--record '$WORK/pipe.zvr'"
kill -PIPE "$(game_pid)"
check_ended_and_restored
check_log_finished
check_replays "$WORK/pipe.zvr"

step "a terminal too small gets a message; play resumes when it fits"
start_game "" "--record '$WORK/quit.zvr'"
keys p
wait_for 20 shows "Points" || fail "no game after P"
tm resize-window -t "$PANE" -x 60 -y 20
wait_for 10 shows "Terminal too small (60x20)" || fail "no message in a 60 x 20 terminal"
tm resize-window -t "$PANE" -x 80 -y 24
wait_for 10 shows "Points" || fail "play did not resume at 80 x 24"
read -r row column <<<"$(points_place)"

step "a 100 x 30 terminal centres the grid"
tm resize-window -t "$PANE" -x 100 -y 30
centred() { [ "$(points_place)" = "$((row + 3)) $((column + 10))" ]; }
wait_for 10 centred || fail "the score at $(points_place), not 3 rows and 10 columns from $row $column"

step "Ctrl-\\ (SIGQUIT) ends the game, restores the terminal and finishes the recording"
keys 'C-\'
check_ended_and_restored
check_log_finished
check_replays "$WORK/quit.zvr"
check_game_screens_clean

step "a terminal that cannot draw is refused with a line, and nothing drawn"
keys "clear; TERM=dumb ZORVANE_CONFIG='$CONFIG' ZORVANE_LOG='$WORK/dumb.log' '$GAME' --terminal; echo \"exit=\$?\"" Enter
wait_for 15 shows "exit=" || fail "the game did not end in a dumb terminal"
shows "exit=1" || fail "the game did not end with status 1 in a dumb terminal"
joined | grep -qF "The game cannot draw in this terminal (TERM=dumb)" ||
  fail "no line says why the dumb terminal is refused"
[ "$(tm display -p -t "$PANE" '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
  fail "the dumb terminal was taken over"

step "an SSH session that drops ends its game with the log and the recording finished"
on_start_screen() { tm capture-pane -p -t hang-up | grep -qF "P  play"; }
wait_for 20 on_start_screen || fail "the game to hang up shows no start screen"
hung_up=$(game_pid hang-up) || fail "no game to hang up"
tm kill-session -t hang-up
gone() { ! kill -0 "$hung_up" 2>/dev/null; }
wait_for 15 gone || fail "the game still runs 15 s after its terminal hung up"
LOG="$HANG_UP.log" check_log_finished
check_replays "$HANG_UP.zvr"

if grep -q 'Error!' "$LOG"; then
  grep 'Error!' "$LOG" >&2
  fail "the log holds errors"
fi
step "passed"

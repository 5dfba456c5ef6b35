#!/usr/bin/env bash
# Records a short game of Starfall in a real window on a virtual X server,
# driven by xdotool, and replays the recording headless: every step's hash
# must equal the recorded one, and the verdict is one line on standard
# output. Then records a game in a terminal (under tmux) and replays it
# headless, in a window (which shows the "REPLAY" marker) and in a terminal
# again, where Ctrl-C stops it as its viewer's stop. Last, a game hosted
# for two replays only with its --host option.
#
# Run from the project root. ZV_BUILD_DIR names the build directory (default
# build).
set -euo pipefail

if [ -z "${ZV_REPLAY_DISPLAY_READY:-}" ]; then
  export ZV_REPLAY_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/zorvane-game"
# shellcheck source=support/scratch.bash
source tests/scripts/support/scratch.bash

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"
command -v tmux >/dev/null || { echo "replay_window: no tmux, skipped"; exit 77; }
# shellcheck source=support/recorded-play.bash
source tests/scripts/support/recorded-play.bash

SERVER="zv-replay-$$"
tm() { tmux -L "$SERVER" "$@"; }
finish() {
  local status=$?
  tm kill-server 2>/dev/null || true
  # cleanup takes the test's status as it finds it, in $?.
  if [ "$status" -eq 0 ]; then cleanup; else (exit "$status") || cleanup; fi
}
trap finish EXIT

# replay_headless FILE NAME [OPTION...]: replays FILE headless, standard
# output in WORK/NAME.out, the log and standard error beside it; answers
# the exit code.
replay_headless() {
  local file=$1 name=$2
  shift 2
  ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/$name.log" \
    "$GAME" --replay "$file" --headless "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
}

# verdict_equal NAME: the run's standard output is the one line of a
# replay whose every step was equal.
verdict_equal() {
  [ "$(wc -l <"$WORK/$1.out")" -eq 1 ] &&
    grep -Eq '^Replay: [0-9]+ steps compared, all equal to the recording\.$' "$WORK/$1.out"
}

echo "replay_window: recording a game in a window"
echo "random_seed:0," >"$WORK/zv-config.txt"
record_play "$GAME" "$WORK/play.zvr" 6 "$WORK" || fail "the recorded game exited with $?"
grep -q "steps recorded" "$WORK/zorvane.log" || fail "the game did not say what it recorded"

echo "replay_window: replaying it headless"
replay_headless "$WORK/play.zvr" replay || fail "the replay exited with $?: $(cat "$WORK/replay.err")"
grep -q "All [0-9]* steps equal the recording" "$WORK/replay.log" || fail "no verdict in the log"
verdict_equal replay || fail "standard output is not the verdict: $(cat "$WORK/replay.out")"

# The terminal: an 80 x 24 pane running a shell.
shows() { tm capture-pane -p -t game | grep -qF -- "$1"; }
# wait_for SECONDS CHECK...: polls until the check passes, for at most SECONDS.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do [ "$SECONDS" -lt "$deadline" ] || return 1; sleep 0.2; done
}
keys() { tm send-keys -t game "$@"; }
# in_terminal OPTION...: runs the game in the pane with the options.
in_terminal() {
  keys "clear; ZORVANE_CONFIG='$WORK/zv-config.txt' ZORVANE_LOG='$WORK/terminal.log' '$GAME' --terminal --no-sound $*; echo \"exit=\$?\"" Enter
}
ended_with_0() {
  wait_for 30 shows "exit=" || fail "the game in the terminal did not end"
  shows "exit=0" || fail "the game in the terminal ended with $(tm capture-pane -p -t game | grep -o 'exit=[0-9]*')"
}
tm -f /dev/null new-session -d -s game -c "$(pwd)" -x 80 -y 24 \
  "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null PS1='$ ' bash --norc --noprofile"
tm set -g status off
wait_for 5 shows '$' || fail "no shell prompt"

echo "replay_window: recording a game in a terminal"
in_terminal --record "'$WORK/terminal.zvr'"
wait_for 20 shows "P  play" || fail "the start screen did not appear in the terminal"
keys p
wait_for 20 shows "Points" || fail "no game after P"
for _ in 1 2 3 4 5 6; do
  keys d
  sleep 0.2
done
keys q
wait_for 30 shows "P  play" || fail "the start screen did not come back after Q"
keys q
ended_with_0

echo "replay_window: the terminal's recording replays headless"
replay_headless "$WORK/terminal.zvr" terminal-headless ||
  fail "the headless replay exited with $?: $(cat "$WORK/terminal-headless.err")"
verdict_equal terminal-headless || fail "no verdict: $(cat "$WORK/terminal-headless.out")"

echo "replay_window: the terminal's recording replays in a window, marked as a replay"
ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/terminal-window.log" ALSOFT_DRIVERS=null \
  "$GAME" --replay "$WORK/terminal.zvr" >"$WORK/terminal-window.out" 2>"$WORK/terminal-window.err" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname zorvane-game | head -n 1) ||
  fail "no window for the replay"
sleep 1.5
import -window "$window" "$WORK/replay-window.png"
# The marker's yellow in the top row's right end (default 1024 x 768, cells 12.8 x 32).
marker=$(convert "$WORK/replay-window.png" -crop 160x40+864+0 +repage -format %c histogram:info:- |
  awk '/#FFFF00/ { sum += $1 } END { print sum + 0 }')
[ "$marker" -gt 20 ] || fail "no REPLAY marker in the window's top-right corner ($marker yellow pixels)"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the window replay exited with $status: $(cat "$WORK/terminal-window.err")"
verdict_equal terminal-window || fail "no verdict: $(cat "$WORK/terminal-window.out")"

echo "replay_window: and in a terminal, marked too"
in_terminal --replay "'$WORK/terminal.zvr'"
wait_for 20 shows "REPLAY " || fail "no REPLAY marker in the terminal"
ended_with_0
shows "all equal to the recording." || fail "no verdict on the terminal given back"

echo "replay_window: Ctrl-C stops a replay in the terminal as its viewer's stop"
in_terminal --replay "'$WORK/terminal.zvr'"
wait_for 20 shows "REPLAY " || fail "no REPLAY marker in the terminal"
keys C-c
ended_with_0
shows "Replay: stopped by the viewer after" || fail "no viewer's stop on the terminal given back"

echo "replay_window: a hosted game replays only with its --host option"
in_terminal --host 0 --record "'$WORK/host.zvr'"
wait_for 20 shows "Waiting for a partner" || fail "the host's start screen did not appear"
keys q
ended_with_0
if replay_headless "$WORK/host.zvr" host-alone; then fail "the host's recording replayed alone"; fi
grep -qF 'recorded with "--host 0": replay it with that option' "$WORK/host-alone.err" ||
  fail "the refusal does not name --host: $(cat "$WORK/host-alone.err")"
replay_headless "$WORK/host.zvr" host --host 0 ||
  fail "the host's replay exited with $?: $(cat "$WORK/host.err")"
verdict_equal host || fail "no verdict: $(cat "$WORK/host.out")"
echo "replay_window: passed"

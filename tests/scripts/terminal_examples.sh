#!/usr/bin/env bash
# Every example runs in a terminal with display:terminal under tmux: it
# exits 0, writes no error to its log and gives the terminal back (normal
# screen, cursor shown).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

command -v tmux >/dev/null || { echo "terminal_examples: no tmux, skipped"; exit 77; }

EXAMPLES="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/examples"
WORK="$(mktemp -d /tmp/zorvane-term-examples-XXXXXX)"
SERVER="zv-term-examples-$$"
tm() { tmux -L "$SERVER" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$WORK" || true' EXIT
printf 'display:terminal,\nframe_time:0,\n' >"$WORK/zv-config.txt"

fail() {
  echo "terminal_examples: FAILED: $*" >&2
  exit 1
}

# A shell that stays, so the pane can be read after each example.
tm -f /dev/null new-session -d -s examples -c "$(pwd)" -x 80 -y 24 \
  "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null bash --norc --noprofile"
tm set -g status off

ran=0
for program in "$EXAMPLES"/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  example=$(basename "$program")
  status_file="$WORK/$example.status"
  tm send-keys -t examples "ZORVANE_CONFIG='$WORK/zv-config.txt' ZORVANE_LOG='$WORK/$example.log' \
'$program'; echo \$? >'$status_file'" Enter
  deadline=$((SECONDS + 60))
  until [ -s "$status_file" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$example still runs after 60 s"
    sleep 0.2
  done
  [ "$(cat "$status_file")" = 0 ] || fail "$example exited with code $(cat "$status_file")"
  if grep -q 'Error!' "$WORK/$example.log"; then
    grep 'Error!' "$WORK/$example.log" >&2
    fail "$example logged errors"
  fi
  [ "$(tm display -p -t examples '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
    fail "$example left the terminal on the alternate screen or without a cursor"
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || fail "no examples built in $EXAMPLES"
echo "terminal_examples: $ran examples ran in a terminal"

#!/usr/bin/env bash
# The Unicode example in both displays. In a window on a virtual X server its
# panel, heart and texts show in their colours. In a terminal under tmux the
# panel's box lines, the accents and the wide character are written as UTF-8
# where the locale says UTF-8, and as ASCII look-alikes under LANG=C, each
# character in its cell. Every run exits 0 and logs no error.
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

if [ -z "${ZV_UNICODE_DISPLAY_READY:-}" ]; then
  export ZV_UNICODE_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
command -v tmux >/dev/null || { echo "unicode_example: no tmux, skipped"; exit 77; }
EXAMPLE="$(cd "${ZV_BUILD_DIR:-build}" && pwd)/examples/unicode_cells"
[ -x "$EXAMPLE" ] || exit 77
source tests/scripts/support/scratch.bash
SERVER="zv-unicode-$$"
tm() { tmux -L "$SERVER" "$@"; }
PID=""
stop() {
  tm kill-server 2>/dev/null || true
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill "$PID" 2>/dev/null || true; fi
}
trap 'stop; cleanup' EXIT
# Five seconds of frames: time to look at one.
printf 'frame_time:33,\n' >"$WORK/window.txt"
printf 'display:terminal,\nframe_time:33,\n' >"$WORK/terminal.txt"

expectClean() { # log, exit code, what ran
  [ "$2" = 0 ] || fail "$3 exited with code $2"
  if grep -q 'Error!\|Warning!' "$1"; then
    grep 'Error!\|Warning!' "$1" >&2
    fail "$3 logged a problem"
  fi
}

# --- the window ---
ZORVANE_CONFIG="$WORK/window.txt" ZORVANE_LOG="$WORK/window.log" ALSOFT_DRIVERS=null \
  timeout 60 "$EXAMPLE" >/dev/null 2>&1 &
PID=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorvane$' | head -n 1) ||
  fail "no window"
# Pixels of exactly one colour in the window's picture.
pixels() {
  convert "$WORK/window.png" -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
deadline=$((SECONDS + 20))
until import -window "$window" "$WORK/window.png" 2>/dev/null && [ "$(pixels 'rgb(0,255,255)')" -gt 1000 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the panel never showed (see $WORK/window.png)"
  sleep 0.2
done
[ "$(pixels 'rgb(255,0,0)')" -gt 3000 ] || fail "no heart of blocks in the window"
[ "$(pixels 'rgb(255,255,255)')" -gt 300 ] || fail "no line of accented text in the window"
status=0
wait "$PID" || status=$?
PID=""
expectClean "$WORK/window.log" "$status" "the example in a window"

# --- the terminal, in two locales ---
tm -f /dev/null new-session -d -s cells -c "$(pwd)" -x 80 -y 24 \
  "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null bash --norc --noprofile"
tm set -g status off

# Runs the example in the locale, waits for a line of the panel, then for
# the example's end; the pane's text while it ran is left in $WORK/<name>.txt.
runInTerminal() { # name, locale variable, panel's top line
  local name=$1 locale=$2 top=$3
  tm send-keys -t cells "clear; $locale ZORVANE_CONFIG='$WORK/terminal.txt' \
ZORVANE_LOG='$WORK/$name.log' '$EXAMPLE'; echo \$? >'$WORK/$name.status'" Enter
  local deadline=$((SECONDS + 20))
  until tm capture-pane -p -t cells >"$WORK/$name.txt" && grep -qF -- "$top" "$WORK/$name.txt"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: no '$top' in the pane (see $WORK/$name.txt)"
    sleep 0.2
  done
  deadline=$((SECONDS + 30))
  until [ -s "$WORK/$name.status" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: the example still runs"
    sleep 0.2
  done
  expectClean "$WORK/$name.log" "$(cat "$WORK/$name.status")" "the example ($name)"
}

# The pane held this line, blanks at its start and all: every character
# sits in its cell.
expectLine() { # name, expected line (blanks at its end dropped)
  grep -qxF -- "$2" <(sed 's/ *$//' "$WORK/$1.txt") || {
    cat "$WORK/$1.txt" >&2
    fail "$1: no line '$2'"
  }
}

runInTerminal utf8 "LC_ALL=C.UTF-8" "╔════════════╤═══════════╗"
expectLine utf8 '    ║ Étoile     │ prête     ║                       ▀███████▓▓▒▀'
expectLine utf8 '    ╚════════════╧═══════════╝                           ▀▀▀▀'
expectLine utf8 '                     Accents: café, naïve, señor, Ærøskøbing'
expectLine utf8 '                         Wide: ☕ takes two cells, ♥ one'

runInTerminal ascii "LANG=C" "+============+===========+"
expectLine ascii '    | Etoile     | prete     |                       "#########:"'
expectLine ascii '    +============+===========+                           """"'
expectLine ascii '                     Accents: cafe, naive, senor, Aroskobing'
expectLine ascii '                         Wide: ?  takes two cells, H one'
grep -qP '[^\x00-\x7f]' "$WORK/ascii.txt" && fail "ascii: a character outside ASCII in the pane"
echo "unicode_example: the window and the terminal in UTF-8 and in ASCII"

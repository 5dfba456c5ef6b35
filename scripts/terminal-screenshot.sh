#!/usr/bin/env bash
# Takes a picture of the game playing in a terminal: runs it with --terminal
# in an 80 x 24 tmux pane, starts a game, moves and fires a little, reads the
# pane with its colours and draws it into a PNG with ImageMagick, one
# monospace character per cell.
# Usage: scripts/terminal-screenshot.sh <output.png> [build directory]
set -euo pipefail

out="$(realpath -m "${1:?usage: $0 <output.png> [build directory]}")"
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(cd "${2:-$root/build}" && pwd)/zorvane-game"
work="$(mktemp -d /tmp/zorvane-shot-XXXXXX)"
server="zv-shot-$$"
tm() { tmux -L "$server" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

wait_for_text() {
  local deadline=$((SECONDS + 20))
  until tm capture-pane -p -t shot | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "no '$1' on the screen" >&2; exit 1; }
    sleep 0.2
  done
}

echo "random_seed:144107," >"$work/zv-config.txt"
tm -f /dev/null new-session -d -s shot -c "$root" -x 80 -y 24 \
  "env TERM=tmux-256color ZORVANE_CONFIG='$work/zv-config.txt' ZORVANE_LOG='$work/zorvane.log' \
ALSOFT_DRIVERS=null '$game' --terminal"
tm set -g status off
wait_for_text "P  play"
tm send-keys -t shot p
wait_for_text "Points"
# A few steps right, then shots: the first leaves 20 steps into the wave.
for _ in $(seq 12); do
  tm send-keys -t shot d
  sleep 0.1
done
for _ in $(seq 12); do
  tm send-keys -t shot -H 1b 5b 3c 30 3b 34 30 3b 31 30 4d # left button down at (40, 10)
  tm send-keys -t shot -H 1b 5b 3c 30 3b 34 30 3b 31 30 6d # and up
  sleep 0.15
done
tm capture-pane -e -p -t shot >"$work/screen.ansi"
tm send-keys -t shot C-c

# Each character becomes a text drawing at its cell, in its colour.
python3 - "$work/screen.ansi" "$work/screen.mvg" <<'PY'
import re, sys

CELL_W, CELL_H, BASELINE = 10, 20, 15
BASIC = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
         (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
LEVELS = [0, 95, 135, 175, 215, 255]

def palette(i):
    if i < 16:
        return BASIC[i]
    if i < 232:
        i -= 16
        return (LEVELS[i // 36], LEVELS[i // 6 % 6], LEVELS[i % 6])
    v = 8 + 10 * (i - 232)
    return (v, v, v)

def sgr(params, fg):
    nums = [int(p) if p else 0 for p in params.split(';')] if params else [0]
    i = 0
    while i < len(nums):
        n = nums[i]
        if n == 0 or n == 39:
            fg = (229, 229, 229)
        elif 30 <= n <= 37:
            fg = palette(n - 30)
        elif 90 <= n <= 97:
            fg = palette(n - 90 + 8)
        elif n == 38 and i + 2 < len(nums) and nums[i + 1] == 5:
            fg = palette(nums[i + 2]); i += 2
        elif n == 38 and i + 4 < len(nums) and nums[i + 1] == 2:
            fg = tuple(nums[i + 2:i + 5]); i += 4
        elif n in (48,):
            i += 2 if i + 1 < len(nums) and nums[i + 1] == 5 else 4
        i += 1
    return fg

def escape(text):
    return text.replace('\\', '\\\\').replace("'", "\\'")

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding='utf-8', errors='replace') as f:
    lines = f.read().split('\n')[:24]
draws = []
fg = (229, 229, 229)
for row, line in enumerate(lines):
    column = 0
    for token in re.findall(r'\x1b\[[0-9;]*m|[^\x1b]+|\x1b', line):
        if token.startswith('\x1b['):
            fg = sgr(token[2:-1], fg)
            continue
        for ch in token:
            if ch != ' ':
                x, y = column * CELL_W, row * CELL_H + BASELINE
                draws.append("fill 'rgb(%d,%d,%d)' text %d,%d '%s'" % (fg + (x, y, escape(ch))))
            column += 1
with open(target, 'w') as f:
    f.write('\n'.join(draws) + '\n')
PY
convert -size 800x480 xc:black -font DejaVu-Sans-Mono -pointsize 16 -kerning 0 \
  -draw "$(cat "$work/screen.mvg")" "$out"
echo "wrote $out"

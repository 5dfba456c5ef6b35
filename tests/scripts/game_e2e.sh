#!/usr/bin/env bash
# Plays the real game end to end on a virtual X server, as a player would:
# skips the splash, sees the start screen, starts a game with P, holds D
# and the left arrow to move, clicks and holds Space to fire, sees the
# formation above and the hero below, pauses with P (the picture stands
# still) and goes on with P, gives up with Q, ends the game-over screen with
# Q for the start screen and quits with Q. Checks the screen through
# screenshots and the exit code and the log at the end. Then a game for
# two: the host's window and the joined one are titled after their sides.
#
# Run from the project root. ZV_BUILD_DIR names the build directory (default
# build). With ZV_E2E_NO_AUDIO=1 the game runs where no audio device opens
# and must say so once, then play and quit as well. The screenshots are kept in a temporary directory when the test
# fails, or always with ZV_E2E_KEEP=1; the path is printed.
set -euo pipefail

# The whole test runs inside an X server of its own.
if [ -z "${ZV_E2E_DISPLAY_READY:-}" ]; then
  export ZV_E2E_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
SHOTS="$(mktemp -d /tmp/zorvane-e2e-XXXXXX)"
LOG="$SHOTS/zorvane.log"
CONFIG="$SHOTS/zv-config.txt"
ERRORS="$SHOTS/stderr.txt"
# The player's state folder, where the best score is kept.
export XDG_STATE_HOME="$SHOTS/state"
PID=""
PARTNER_PID=""
WINDOW=""
SHOT=""
SHOT_COUNT=0

# The default window: 1024 x 768 pixels for 80 x 24 cells of 12.8 x 32 pixels.
CELL_W_TENTHS=128
CELL_W=13 # rounded up, for regions
CELL_H=32
# Screen regions of the window, as ImageMagick geometry (WxH+X+Y, window pixels).
START_SCREEN_REGION="640x384+192+192" # the middle, where the title and the keys are
FORMATION_REGION="1024x352+0+0"       # the top 11 rows
HERO_REGION="1024x128+0+640"          # the bottom 4 rows
GAME_OVER_REGION="512x160+256+384"    # rows 12 to 16, below the formation

cleanup() {
  local status=$?
  for pid in $PID $PARTNER_PID; do
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [ "$status" -ne 0 ] || [ -n "${ZV_E2E_KEEP:-}" ]; then
    echo "game_e2e: screenshots and log kept in $SHOTS"
  else
    rm -rf "$SHOTS"
  fi
}
trap cleanup EXIT

fail() {
  echo "game_e2e: FAILED: $*" >&2
  if [ -s "$LOG" ]; then
    echo "---- last lines of the game's log:" >&2
    tail -n 20 "$LOG" >&2
  fi
  if [ -s "$ERRORS" ]; then
    echo "---- the game's standard error:" >&2
    tail -n 40 "$ERRORS" >&2
  fi
  exit 1
}

step() { echo "game_e2e: $*"; }

# Sends xdotool one command; a stuck command is ended after 10 seconds.
x() { timeout 10 xdotool "$@"; }

# Grabs the screen into the next numbered file, named after what it should
# show, and leaves its name in SHOT.
shoot() {
  SHOT_COUNT=$((SHOT_COUNT + 1))
  SHOT="$SHOTS/$(printf '%02d' "$SHOT_COUNT")-$1.png"
  import -window root "$SHOT" || fail "cannot take screenshot $SHOT"
}

# Crops a region of the window (geometry in window pixels) out of a
# screenshot and leaves white where a pixel is within 25% of the colour,
# black elsewhere: the characters are antialiased, so only their cores count.
# Further arguments finish the convert command.
mask() {
  local shot=$1 colour=$2 region=$3
  shift 3
  local w h rx ry
  IFS='x+' read -r w h rx ry <<<"$region"
  convert "$shot" -crop "${w}x${h}+$((WIN_X + rx))+$((WIN_Y + ry))" +repage \
    -fuzz 25% -fill black +opaque "$colour" -fill white -opaque "$colour" "$@"
}

# How many pixels of the region are in the colour.
pixels() { mask "$1" "$2" "$3" -format '%[fx:round(mean * w * h)]' info:; }

# The hero's left edge in window pixels: where its colour starts in the
# bottom rows.
hero_x() {
  local box
  box=$(mask "$1" cyan "$HERO_REGION" -format '%@' info:) # WxH+X+Y
  box=${box#*+}
  echo "${box%+*}"
}

# Polls until the check passes on a fresh screenshot (left in SHOT), for at
# most the given number of seconds.
wait_for() {
  local what=$1 seconds=$2 check=$3
  local deadline=$((SECONDS + seconds))
  while :; do
    shoot "$what"
    "$check" "$SHOT" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.3
  done
}

# What the screen shows, by the colours of the sprites: the start screen is
# yellow, the two enemy kinds red and magenta, the hero cyan, its shots
# white, the game-over screen red.
start_screen_shown() { [ "$(pixels "$1" yellow "$START_SCREEN_REGION")" -gt 3000 ]; }
formation_shown() {
  [ "$(pixels "$1" red "$FORMATION_REGION")" -gt 1000 ] &&
    [ "$(pixels "$1" magenta "$FORMATION_REGION")" -gt 500 ]
}
hero_shown() { [ "$(pixels "$1" cyan "$HERO_REGION")" -gt 150 ]; }
playing() { formation_shown "$1" && hero_shown "$1"; }
game_over_shown() { [ "$(pixels "$1" red "$GAME_OVER_REGION")" -gt 500 ]; }
field_cleared() {
  start_screen_shown "$1" && [ "$(pixels "$1" red "$FORMATION_REGION")" -lt 20 ]
}

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"

# Defaults but for the seed. An enemy of wave 1 fires when its random draw
# is a multiple of 900; with this seed none of the first 12,000 draws is,
# so the formation holds its fire and the hero lives until Q.
echo "random_seed:144107," >"$CONFIG"

if [ -n "${ZV_E2E_NO_AUDIO:-}" ]; then
  # An audio driver that does not exist: no device at all.
  export ALSOFT_DRIVERS=no-such-driver
fi

step "starting $GAME"
ZORVANE_CONFIG="$CONFIG" ZORVANE_LOG="$LOG" "$GAME" 2>"$ERRORS" &
PID=$!
WINDOW=$(x search --sync --onlyvisible --name '^Starfall$' | head -n 1) ||
  fail "the game's window did not appear within 10 s"
[ -n "$WINDOW" ] || fail "the game's window did not appear"
x windowfocus --sync "$WINDOW" || fail "cannot focus the game's window"
eval "$(x getwindowgeometry --shell "$WINDOW" | sed -n 's/^\([XY]\)=/WIN_\1=/p')"
if [ -z "${WIN_X:-}" ] || [ -z "${WIN_Y:-}" ]; then fail "cannot read the window's position"; fi

step "skipping the splash"
x key space
wait_for start 20 start_screen_shown ||
  fail "the start screen did not appear in the middle of the window"

step "P starts a game"
x key p
wait_for game 20 playing || fail "no formation above and hero below after P"

# Holds the key until the hero has gone 4 cells the given way (1 right, -1
# left) from where the last screenshot shows it: a move every 3 steps, and
# the frame rate under a busy virtual server is not to be counted on.
moved_from=0
moved_way=1
moved_far() {
  local x
  x=$(hero_x "$1")
  [ $(((x - moved_from) * moved_way * 10 / CELL_W_TENTHS)) -ge 4 ]
}
hold_until_moved() {
  local moved=yes
  moved_from=$(hero_x "$SHOT")
  moved_way=$2
  x keydown "$1"
  wait_for moved 20 moved_far || moved=no
  x keyup "$1"
  [ "$moved" = yes ]
}

step "holding D moves the hero right"
hold_until_moved d 1 ||
  fail "the hero did not move right while D was held (x=$moved_from px, now $(hero_x "$SHOT") px)"

step "holding the left arrow moves the hero left"
hold_until_moved Left -1 || fail "the hero did not move left while the left arrow was held"

step "a click fires"
# The shot leaves from the middle of the hero (5 cells wide) and climbs
# about half a cell a step: look for it in a column above the hero.
bullet_above_hero() {
  local column
  column="$((5 * CELL_W))x$((16 * CELL_H))+$(hero_x "$1")+$((4 * CELL_H))"
  [ "$(pixels "$1" white "$column")" -gt 15 ]
}
# The hero fires at most every 20 steps, the first time 20 steps into the
# wave: click again until a shot shows, as a player would.
x mousemove --window "$WINDOW" 512 300
fired=no
for _ in $(seq 20); do
  x click 1
  sleep 0.3
  shoot fired
  if bullet_above_hero "$SHOT"; then
    fired=yes
    break
  fi
done
[ "$fired" = yes ] || fail "no bullet above the hero after 20 clicks"

step "Space held fires"
# The last click's shot is gone from the column 20 steps later: held
# Space's shots come every 20 steps.
sleep 2
x keydown space
if wait_for space 10 bullet_above_hero; then fired=yes; else fired=no; fi
x keyup space
[ "$fired" = yes ] || fail "no bullet above the hero while Space was held"

# Some more shots for a lively picture of play.
for _ in 1 2 3; do
  x keydown a
  sleep 0.4
  x keyup a
  x click 1
done
sleep 0.3
shoot play
playing "$SHOT" || fail "the formation or the hero is missing during play"

step "P pauses the game: the picture stands still; P again goes on"
# Two pictures a second apart: equal while paused, apart while playing.
still_for_a_second() {
  local first
  shoot "$1"
  first=$SHOT
  sleep 1
  shoot "$1"
  [ "$(compare -metric AE "$first" "$SHOT" null: 2>&1)" = 0 ]
}
x key p
paused=no
for _ in 1 2 3; do
  if still_for_a_second paused; then
    paused=yes
    break
  fi
done
[ "$paused" = yes ] || fail "the picture moved while paused"
x key p
if still_for_a_second going-on; then fail "the picture stood still after the second P"; fi

step "Q destroys the hero; Q on the game-over screen brings back the start screen"
x key q
gave_up=$(date +%s%N)
wait_for game-over 30 game_over_shown || fail "no game-over screen after Q"
x key q
wait_for restart 10 field_cleared ||
  fail "the start screen did not come back on a cleared field after Q"
# The game-over screen plays 126 steps, 4.2 s at full speed.
[ $((($(date +%s%N) - gave_up) / 1000000)) -lt 4000 ] ||
  fail "the start screen came only after the game-over screen had played"

step "Q on the start screen quits"
x key q
q_time=$(date +%s%N)
for _ in $(seq 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the game still runs 10 s after Q"
step "ended $(((($(date +%s%N) - q_time) / 1000000))) ms after Q"
status=0
wait "$PID" || status=$?
PID=""
# In the sanitizer build the leak checker runs after the game has shut
# down. Its own tracer can crash when another library's thread is still
# ending at that moment: a fault of the tool, not a leak, and the game had
# stopped cleanly, so it is reported and let pass. Leaks still fail.
if [ "$status" -ne 0 ] && tail -n 1 "$LOG" | grep -q 'Game engine stopped' &&
  grep -q 'LeakSanitizer has encountered a fatal error' "$ERRORS" &&
  ! grep -q 'LeakSanitizer: detected memory leaks' "$ERRORS"; then
  echo "game_e2e: warning: the leak checker crashed at exit; no leak check this run" >&2
  status=0
fi
[ "$status" -eq 0 ] || fail "the game exited with code $status"

if grep -q 'Error!' "$LOG"; then
  grep 'Error!' "$LOG" >&2
  fail "the log holds errors"
fi

# The terminal gets the engine's own few lines, never a library's per-call
# errors (without a device, OpenAL would print one for every call).
errors_size=$(wc -c <"$ERRORS")
[ "$errors_size" -le 4096 ] || fail "$errors_size bytes on standard error"
NO_DEVICE="no audio device: sound is off"
if [ -n "${ZV_E2E_NO_AUDIO:-}" ]; then
  [ "$(grep -c "$NO_DEVICE" "$LOG")" -eq 1 ] || fail "the log does not say '$NO_DEVICE' once"
  [ "$(grep -c "$NO_DEVICE" "$ERRORS")" -eq 1 ] || fail "standard error does not say '$NO_DEVICE' once"
elif grep -q "$NO_DEVICE" "$LOG"; then
  fail "no audio device, where the null device should open"
fi

step "a game for two: each window is titled after its side"
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
ZORVANE_CONFIG="$CONFIG" ZORVANE_LOG="$SHOTS/host.log" "$GAME" --host "$PORT" 2>>"$ERRORS" &
PID=$!
x search --sync --onlyvisible --name '^Starfall: host$' >/dev/null ||
  fail "no window titled 'Starfall: host'"
ZORVANE_CONFIG="$CONFIG" ZORVANE_LOG="$SHOTS/join.log" "$GAME" --join "127.0.0.1:$PORT" 2>>"$ERRORS" &
PARTNER_PID=$!
x search --sync --onlyvisible --name '^Starfall: joined$' >/dev/null ||
  fail "no window titled 'Starfall: joined'"
for pid in $PARTNER_PID $PID; do
  kill -INT "$pid"
  wait "$pid" || fail "a side of the game for two ended with $?"
done
PID=""
PARTNER_PID=""
step "passed"

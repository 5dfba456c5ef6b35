#!/usr/bin/env bash
# The game installed into a temporary prefix and started through its
# launcher from another working directory, as a player would: it reads its
# configuration from and writes its log to the player's XDG folders, finds
# its data in the install and leaves the working directory alone.
set -euo pipefail

# The second run needs an X server of its own.
if [ -z "${ZV_INSTALL_DISPLAY_READY:-}" ]; then
  export ZV_INSTALL_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
source "$(dirname "$0")/support/installed.bash"

install_engine
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" ALSOFT_DRIVERS=null
unset ZORVANE_CONFIG ZORVANE_LOG
CONFIG="$XDG_CONFIG_HOME/zorvane/zv-config.txt"
LOG="$XDG_STATE_HOME/zorvane/zorvane.log"
mkdir "$WORK/elsewhere"
cd "$WORK/elsewhere"

step "first start without a display: the player's folders are made"
status=0
env -u DISPLAY timeout 60 "$PREFIX/bin/zorvane-game" 2>"$WORK/stderr.txt" || status=$?
[ "$status" -eq 1 ] || fail "expected exit code 1 without a display, got $status"
cmp -s "$CONFIG" "$PREFIX/share/zorvane/zv-config.example.txt" ||
  fail "no copy of the example configuration at $CONFIG"
grep -q -x -F 'DisplayManager::startUp(): Unable to allocate window!' <(sed -E 's/^[^ ]+ +[0-9]+ //' "$LOG") ||
  fail "no log at $LOG, or not the expected line: $(cat "$LOG" "$WORK/stderr.txt" 2>&1)"

step "playing: the window has the player's title, Q on the start screen quits"
echo "window_title:InstalledStarfall," >>"$CONFIG"
timeout 120 "$PREFIX/bin/zorvane-game" 2>"$WORK/stderr.txt" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^InstalledStarfall$' | head -n 1) ||
  fail "no window titled as the player's configuration says: $(cat "$LOG" "$WORK/stderr.txt")"
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the game's window"
# The first key skips the splash screen; Q quits once the start screen is up.
for _ in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || break
  timeout 10 xdotool key q || true
  sleep 0.5
done
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the game exited with code $status: $(cat "$LOG" "$WORK/stderr.txt")"

[ "$(grep -c "RM::loadSprite(): Loading sprite" "$LOG")" -eq 10 ] ||
  fail "the game did not load its ten sprites: $(cat "$LOG")"
if grep -E 'Error!|Warning!|not loaded|NOT loaded' "$LOG"; then fail "the game's log holds problems"; fi
tail -n 1 "$LOG" | grep -q 'Game engine stopped' || fail "the engine did not stop cleanly: $(cat "$LOG")"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into its working directory: $(ls -A "$WORK/elsewhere")"
step "passed"

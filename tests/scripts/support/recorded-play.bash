# Shared by the recording scripts (sourced): plays Starfall in a window with
# xdotool as a player would and records the game. Needs an X server
# (xvfb-run) and the project root as working directory.

# record_play GAME FILE SECONDS WORK: records into FILE, playing for about
# SECONDS seconds after the start. The configuration and log are WORK's
# zv-config.txt and zorvane.log. Skips the splash with a key, starts with
# P, sweeps right and left while clicking to fire, then gives up with Q
# (if the ship still flies), and quits with Q from the game-over screen or
# the start screen. Answers the game's exit code.
record_play() {
  local game=$1 file=$2 seconds=$3 work=$4
  ZORVANE_CONFIG="$work/zv-config.txt" ZORVANE_LOG="$work/zorvane.log" \
    "$game" --no-sound --record "$file" 2>"$work/stderr.txt" &
  local pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorvane$' | head -n 1)
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    echo "record_play: the game's window did not appear" >&2
    return 1
  fi
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 512 300
  sleep 0.5
  xdotool key space
  sleep 1
  xdotool key p
  local until=$((SECONDS + seconds)) key=d
  while [ "$SECONDS" -lt "$until" ] && kill -0 "$pid" 2>/dev/null; do
    xdotool keydown "$key"
    for _ in 1 2 3 4 5 6; do
      xdotool click 1
      sleep 0.25
    done
    xdotool keyup "$key"
    if [ "$key" = d ]; then key=a; else key=d; fi
  done
  for _ in 1 2 3; do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key q
    sleep 1.5
  done
  local status=0
  timeout 20 tail --pid="$pid" -f /dev/null || status=1
  if [ "$status" -ne 0 ]; then
    kill "$pid" 2>/dev/null || true
    echo "record_play: the game did not quit" >&2
  fi
  wait "$pid" || status=$?
  return "$status"
}

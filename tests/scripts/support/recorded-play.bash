# Shared by the recording scripts (sourced): plays Starfall in a window with
# xdotool as a player would and records the game. Needs an X server
# (xvfb-run) and the project root as working directory.

# record_play GAME FILE SECONDS WORK: records into FILE, playing for about
# SECONDS seconds after the start. The configuration and log are WORK's
# zv-config.txt and zorvane.log, the player's state folder WORK/state, with
# a best score of 99999 that the replay never sees. Skips the splash with a
# key, starts with P, sweeps right and left with D, the left arrow, the
# right arrow and A, firing with clicks and with Space held, pauses with P
# for a second after the first sweep, then gives up with Q (if the ship
# still flies), ends the game-over screen with Q and quits with Q from the
# start screen. Answers the game's exit code.
record_play() {
  local game=$1 file=$2 seconds=$3 work=$4
  mkdir -p "$work/state/zorvane"
  echo 99999 >"$work/state/zorvane/starfall-best-score.txt"
  XDG_STATE_HOME="$work/state" ZORVANE_CONFIG="$work/zv-config.txt" \
    ZORVANE_LOG="$work/zorvane.log" "$game" --no-sound --record "$file" 2>"$work/stderr.txt" &
  local pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Starfall$' | head -n 1)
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
  local until=$((SECONDS + seconds)) sweep=0 key
  local -a keys=(d Left Right a)
  while [ "$SECONDS" -lt "$until" ] && kill -0 "$pid" 2>/dev/null; do
    key=${keys[$((sweep % 4))]}
    xdotool keydown "$key"
    if [ $((sweep % 2)) -eq 0 ]; then
      for _ in 1 2 3 4 5 6; do
        xdotool click 1
        sleep 0.25
      done
    else
      xdotool keydown space
      sleep 1.5
      xdotool keyup space
    fi
    xdotool keyup "$key"
    if [ "$sweep" -eq 0 ]; then
      xdotool key p
      sleep 1
      xdotool key p
    fi
    sweep=$((sweep + 1))
  done
  for _ in 1 2 3 4; do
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

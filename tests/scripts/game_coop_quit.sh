#!/usr/bin/env bash
# Starfall for two, the host quitting with Q: the host plays in a window on
# a virtual X server, the partner joins headless on loopback; Q on the
# host's start screen ends it with 0, and the joined side says the host
# closed the game within half a second of the host's end (a host that
# vanishes is noticed after five silent seconds instead).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

if [ -z "${ZV_COOP_QUIT_DISPLAY_READY:-}" ]; then
  export ZV_COOP_QUIT_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
# shellcheck source=support/scratch.bash
source tests/scripts/support/scratch.bash
HOST_PID=""
JOIN_PID=""

stop_games() {
  for pid in $HOST_PID $JOIN_PID; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap 'status=$?; stop_games; cleanup; exit $status' EXIT

[ -x "$GAME" ] || fail "no game at $GAME (set ZV_BUILD_DIR)"

# Waits up to 20 s for a line in a log.
wait_for_line() {
  for _ in $(seq 200); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$2' in $1: $(tail -n 5 "$1" 2>/dev/null)"
}

PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'headless:true,\n' >"$WORK/join.txt"

ZORVANE_CONFIG=/dev/null ZORVANE_LOG="$WORK/host.log" \
  "$GAME" --no-sound --host "$PORT" 2>"$WORK/host-stderr.txt" &
HOST_PID=$!
# The only window: the joined side is headless.
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Zorvane|Starfall' | head -n 1) ||
  fail "the host's window did not appear"
xdotool windowfocus --sync "$window"
# Past the splash: the host listens from its start screen on.
xdotool key space
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
  sleep 0.2
done

ZORVANE_CONFIG="$WORK/join.txt" ZORVANE_LOG="$WORK/join.log" \
  "$GAME" --no-sound --join "127.0.0.1:$PORT" 2>"$WORK/join-stderr.txt" &
JOIN_PID=$!
wait_for_line "$WORK/join.log" "ReplicationClient: joined the host as client"
echo "game_coop_quit: the partner joined"

xdotool key --window "$window" q
timeout 10 tail --pid="$HOST_PID" -f /dev/null || fail "the host still runs 10 s after Q"
status=0
wait "$HOST_PID" || status=$?
HOST_PID=""
[ "$status" -eq 0 ] || fail "the host ended with $status"

seen=""
for _ in $(seq 50); do
  if grep -qF "ReplicationClient: the host closed the game." "$WORK/join.log"; then
    seen=yes
    break
  fi
  sleep 0.01
done
[ -n "$seen" ] || fail "the joined side did not see the host go within half a second"
echo "game_coop_quit: the joined side saw the host go"

kill -INT "$JOIN_PID"
timeout 10 tail --pid="$JOIN_PID" -f /dev/null || fail "the joined game still runs after Ctrl-C"
status=0
wait "$JOIN_PID" || status=$?
JOIN_PID=""
[ "$status" -eq 0 ] || fail "the joined game ended with $status"
echo "game_coop_quit: passed"

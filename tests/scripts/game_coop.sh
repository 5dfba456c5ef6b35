#!/usr/bin/env bash
# Starfall for more, end to end and headless: one game hosts on a free
# port, another joins it on loopback and a third watches, the host's log
# says so; Ctrl-C on the joined and the watching side ends each with 0 and
# the host sees them leave, then Ctrl-C ends the host with 0 too. Every side
# records its session, and each recording replays headless with every step
# equal and no peer at all. Bad co-op options end with 2.
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

GAME="${ZV_BUILD_DIR:-build}/zorvane-game"
WORK="$(mktemp -d /tmp/zorvane-coop-XXXXXX)"
HOST_PID=""
JOIN_PID=""
WATCH_PID=""

cleanup() {
  for pid in $HOST_PID $JOIN_PID $WATCH_PID; do
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "game_coop: FAILED: $*" >&2
  for log in "$WORK"/*.log; do
    echo "--- $log" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

# Waits up to 20 s for a line in a log.
wait_for_line() {
  for _ in $(seq 100); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "no '$2' in $1"
}

# Waits up to 10 s for a game to end; its exit code must be 0.
expect_clean_end() {
  local pid=$1 name=$2 status=0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "the $name still runs 10 s after Ctrl-C"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the $name ended with $status"
}

for bad in "--host" "--join" "--join 9876" "--host nine" "--host 1 --join a:2" "--watch" \
  "--watch 9876" "--join a:2 --watch a:2" "--dedicated" "--join a:2 --dedicated"; do
  status=0
  # shellcheck disable=SC2086
  "$GAME" $bad >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "'$bad' ended with $status, not 2"
done

PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'headless:true,\nsound:off,\n' >"$WORK/config.txt"
export ZORVANE_CONFIG="$WORK/config.txt"

ZORVANE_LOG="$WORK/host.log" "$GAME" --host "$PORT" --record "$WORK/host.zvr" 2>"$WORK/host-stderr.log" &
HOST_PID=$!
# The host listens once its splash screen is over.
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
  sleep 0.2
done

ZORVANE_LOG="$WORK/join.log" "$GAME" --join "127.0.0.1:$PORT" --record "$WORK/join.zvr" 2>"$WORK/join-stderr.log" &
JOIN_PID=$!
wait_for_line "$WORK/host.log" "ReplicationHost::greet(): client"
echo "game_coop: the partner joined"

ZORVANE_LOG="$WORK/watch.log" "$GAME" --watch "127.0.0.1:$PORT" --record "$WORK/watch.zvr" 2>"$WORK/watch-stderr.log" &
WATCH_PID=$!
wait_for_line "$WORK/host.log" "watches."
echo "game_coop: a watcher came"
kill -INT "$WATCH_PID"
expect_clean_end "$WATCH_PID" "watching game"
WATCH_PID=""

kill -INT "$JOIN_PID"
expect_clean_end "$JOIN_PID" "joined game"
JOIN_PID=""
wait_for_line "$WORK/host.log" "left."
echo "game_coop: Ctrl-C ends the joined game, and the host sees it leave"

kill -INT "$HOST_PID"
expect_clean_end "$HOST_PID" "host"
HOST_PID=""
echo "game_coop: Ctrl-C ends the host"

# A port nobody listens on: a replay must not touch the network.
for side in "host --host $PORT" "join --join 127.0.0.1:$PORT" "watch --watch 127.0.0.1:$PORT"; do
  set -- $side
  status=0
  ZORVANE_LOG="$WORK/$1-replay.log" "$GAME" "$2" "$3" --replay "$WORK/$1.zvr" --headless \
    2>>"$WORK/$1-stderr.log" || status=$?
  [ "$status" -eq 0 ] || fail "the $1's recording replayed with $status"
done
echo "game_coop: every recording replays with every step equal"

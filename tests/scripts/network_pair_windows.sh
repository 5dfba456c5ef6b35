#!/usr/bin/env bash
# The network example with real windows on a virtual X server: the host's
# window is titled "host", the client's "client", and the client's stands to
# the right of the host's instead of on top of it. The pair still ends with
# every copy where its original is (exit code 0).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

if [ -z "${ZV_PAIR_DISPLAY_READY:-}" ]; then
  export ZV_PAIR_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 2200x1024x24" bash "$0" "$@"
fi

PAIR="${ZV_BUILD_DIR:-build}/examples/network_pair"
[ -x "$PAIR" ] || exit 77
WORK="$(mktemp -d /tmp/zorvane-pair-XXXXXX)"
PID=""
cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill "$PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "network_pair_windows: FAILED: $*" >&2
  cat "$WORK/zorvane.log" "$WORK/zorvane.log.client" 2>/dev/null | tail -n 20 >&2 || true
  exit 1
}

echo "frame_time:33," >"$WORK/zv-config.txt"
ZORVANE_CONFIG="$WORK/zv-config.txt" ZORVANE_LOG="$WORK/zorvane.log" ALSOFT_DRIVERS=null \
  timeout 120 "$PAIR" >"$WORK/out.txt" 2>&1 &
PID=$!

# "X,Y WIDTH" of the window with exactly this title.
place() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
    fail "no window titled '$1'"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH"
}
read -r host_x host_y host_width <<<"$(place host)"
read -r client_x client_y _ <<<"$(place client)"
[ "$client_x" -ge $((host_x + host_width)) ] ||
  fail "the client's window (x $client_x) overlaps the host's (x $host_x, $host_width wide)"
[ "$client_y" -eq "$host_y" ] || fail "the windows are not side by side (y $host_y and $client_y)"

status=0
wait "$PID" || status=$?
PID=""
[ "$status" -eq 0 ] || fail "the pair exited with code $status: $(cat "$WORK/out.txt")"
echo "network_pair_windows: passed"

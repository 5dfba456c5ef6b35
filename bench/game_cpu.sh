#!/usr/bin/env bash
# The game's share of one core while it is played at the default frame time
# (33 ms) in a window on a virtual X server: skips the splash, starts a game
# and holds D and A in turn for about 20 s (starting a new game whenever the
# hero has fallen), reading the process's user and system time from
# /proc/<pid>/stat before and after. Also counts the loop's "Can't keep up!"
# lines in that time: frames that overran their 33 ms.
# Usage: bench/game_cpu.sh [build directory]
set -euo pipefail

if [ -z "${ZV_BENCH_DISPLAY_READY:-}" ]; then
  export ZV_BENCH_DISPLAY_READY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cd "$root" # the game reads its files from the working directory
export ALSOFT_DRIVERS=null

SECONDS_PLAYED=20
work="$(mktemp -d /tmp/zorvane-game-cpu-XXXXXX)"
log="$work/zorvane.log"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

x() { timeout 10 xdotool "$@"; }

# User plus system time of the process, in clock ticks: fields 14 and 15.
cpu_ticks() {
  # The command name, field 2, is in parentheses and may hold blanks:
  # split what follows it, field 3 onwards.
  local stat fields
  stat=$(<"/proc/$pid/stat")
  read -ra fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

ZORVANE_LOG="$log" "$build/zorvane-game" &
pid=$!
window=$(x search --sync --onlyvisible --name '^Zorvane$' | head -n 1)
x windowfocus --sync "$window"
x key space # ends the splash
sleep 2
x key p

ticks_before=$(cpu_ticks)
lines_before=$(wc -l <"$log")
start=$(date +%s.%N)
deadline=$((SECONDS + SECONDS_PLAYED))
key=d
while [ "$SECONDS" -lt "$deadline" ]; do
  x keydown "$key"
  sleep 0.9
  x keyup "$key"
  x key p # a new game if the last one has ended; nothing otherwise
  key=$([ "$key" = d ] && echo a || echo d)
done
ticks_after=$(cpu_ticks)
end=$(date +%s.%N)
overruns=$(tail -n +"$((lines_before + 1))" "$log" | grep -c "Can't keep up!" || true)

x key q # the hero, if one lives; then the start screen's Q quits
sleep 6
x key q
wait "$pid" || true
pid=""

awk -v ticks=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
  -v start="$start" -v end="$end" -v overruns="$overruns" 'BEGIN {
  wall = end - start
  printf "game_cpu: %.1f s of play at frame time 33 ms under Xvfb\n", wall
  printf "  CPU: %.2f s, %.1f%% of one core\n", ticks / hz, 100 * ticks / hz / wall
  printf "  \"Can'\''t keep up!\" lines: %d (of about %d frames)\n", overruns, wall / 0.033
}'

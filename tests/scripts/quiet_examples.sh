#!/usr/bin/env bash
# Every example, run headless where no audio device opens, exits 0 and
# prints nothing to standard error: a program that never plays a sound never
# touches the audio system.
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail

EXAMPLES="${ZV_BUILD_DIR:-build}/examples"
WORK="$(mktemp -d /tmp/zorvane-quiet-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
printf 'headless:true,\nframe_time:0,\n' >"$WORK/zv-config.txt"

ran=0
for program in "$EXAMPLES"/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  example=$(basename "$program")
  status=0
  ALSOFT_DRIVERS=no-such-driver ZORVANE_CONFIG="$WORK/zv-config.txt" \
    ZORVANE_LOG="$WORK/$example.log" timeout 60 "$program" >/dev/null 2>"$WORK/stderr" || status=$?
  if [ "$status" -ne 0 ] || [ -s "$WORK/stderr" ]; then
    echo "$example: exit code $status, standard error:" >&2
    head -c 2000 "$WORK/stderr" >&2
    exit 1
  fi
  ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || { echo "no examples built in $EXAMPLES" >&2; exit 1; }
echo "quiet_examples: $ran examples, nothing on standard error"

#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzz build for the given number of seconds
# each. Each keeps a corpus in <build-dir>/fuzz-corpus/<name>, seeded from
# fuzz/seeds/<name>/. Fails if any fuzzer stops early: a crash, a leak, a
# timeout or running out of memory. The reproducer is left in
# <build-dir>/fuzz-artifacts/<name>/ and the fuzzer's output in <name>.log.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
seeds=$(cd "$(dirname "$0")/.." && pwd)/fuzz/seeds

shopt -s nullglob
fuzzers=()
for file in "$build"/fuzz/*; do
  [ -f "$file" ] && [ -x "$file" ] && fuzzers+=("$file")
done
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "No fuzzers in $build/fuzz: build with -DZV_FUZZ=ON first." >&2
  exit 1
fi

failed=()
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  corpus=$build/fuzz-corpus/$name
  artifacts=$build/fuzz-artifacts/$name
  log=$artifacts/$name.log
  mkdir -p "$corpus" "$artifacts"
  for seed in "$seeds/$name"/*; do
    cp "$seed" "$corpus/"
  done

  echo "== $name: ${seconds} s"
  # -timeout: an input that takes this long (seconds) is a finding.
  if "$fuzzer" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs|^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$log" || true
  else
    echo "!! $name failed; last lines of $log:"
    tail -n 30 "$log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzers that failed: ${failed[*]}" >&2
  exit 1
fi
echo "All ${#fuzzers[@]} fuzzers ran ${seconds} s each without a finding."

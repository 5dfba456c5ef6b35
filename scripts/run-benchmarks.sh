#!/usr/bin/env bash
# Runs every benchmark built in <build-dir>/bench. Benchmarks that need a
# window run under their own xvfb-run wrapper script in bench/.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
export ALSOFT_DRIVERS=null
for wrapper in bench/*.sh; do
  [ -e "$wrapper" ] || continue
  echo "== $wrapper"
  bash "$wrapper" "$build"
done
for binary in "$build"/bench/*; do
  # The folder also holds CMake's own files and folders (CMakeFiles).
  [ -f "$binary" ] && [ -x "$binary" ] || continue
  name=$(basename "$binary")
  # Benchmarks with a wrapper script have run above.
  [ -e "bench/$name.sh" ] && continue
  echo "== $name"
  "$binary"
done

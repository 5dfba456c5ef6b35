#!/usr/bin/env bash
# Times particles stepping, updating and drawing, the drawing also into a
# real window on a virtual X server. Usage: bench/particles.sh [build directory]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cd "$root" # the font is read from the working directory
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/particles"

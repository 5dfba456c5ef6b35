#!/usr/bin/env bash
# Times frames of characters drawn through the engine (batched and one
# character at a time) against plain SFML (per cell and in one vertex
# array), on a full screen and a game-like one, on a virtual X server.
# Usage: bench/draw_grid.sh [build directory]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cd "$root" # the font is read from the working directory
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/draw_grid"

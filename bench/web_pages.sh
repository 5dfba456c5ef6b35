#!/usr/bin/env bash
# The web display with real pages: key-to-cells latency in Chromium and
# the game's CPU per watching page (bench/web_pages.py says how).
set -euo pipefail
exec python3 bench/web_pages.py "${1:-build}"

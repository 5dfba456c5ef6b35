#!/usr/bin/env bash
# Starfall in Debian's Chromium, headless: played, watched and handed over
# through the page the game serves (tests/web/browser_play.py says how).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail
exec python3 tests/web/browser_play.py

#!/usr/bin/env bash
# Starfall for two with each player in a browser: --host and --join
# combined with --web (tests/web/browser_coop.py says how).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail
exec python3 tests/web/browser_coop.py

#!/usr/bin/env bash
# The web display against hostile clients on 127.0.0.1, the game playing on
# throughout (tests/web/hostile_clients.py says which).
#
# Run from the project root. ZV_BUILD_DIR names the build directory.
set -euo pipefail
exec python3 tests/web/hostile_clients.py

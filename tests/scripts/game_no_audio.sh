#!/usr/bin/env bash
# The game end to end on a machine with no audio device: it says so once,
# plays in silence, quits at once on Q with exit code 0, and keeps standard
# error short.
set -euo pipefail
ZV_E2E_NO_AUDIO=1 exec bash "$(dirname "$0")/game_e2e.sh"

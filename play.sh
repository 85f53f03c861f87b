#!/usr/bin/env bash
# Sets everything up and starts the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
if [[ -x "$root/build/tolvane" ]]; then
  # The game reads tile.pdn from its working directory.
  cd "$root/resources"
  exec "$root/build/tolvane"
fi
# Until the window exists, play the demo session headless.
cd "$root/resources"
exec "$root/build/tolvane-sim" "$root/tools/sim/demo.txt"

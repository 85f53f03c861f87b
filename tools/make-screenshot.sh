#!/usr/bin/env bash
# Draws the README's screenshot, docs/screenshot.png: the first move of
# game 1 at twice the size, a moment into its cascade, drawn by
# tolvane-sim with the real tile sheet. Run it after a change to the art
# or to the drawing (the docs-check test fails while the picture is stale),
# then look at the picture before committing it. With a path, writes there
# instead; TOLVANE_SIM names a sim to use instead of building one.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/docs/screenshot.png}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
sim="${TOLVANE_SIM:-}"
if [[ -z "$sim" ]]; then
  build="${TOLVANE_BUILD:-$repo/build}"
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$repo" -B "$build" -G Ninja -DTOLVANE_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target tolvane-sim >/dev/null
  sim="$build/tolvane-sim"
fi

# The sim reads tile.pdn from its working directory, as the game does.
cd "$repo/resources"
"$sim" --scale 2 <<SCRIPT
# Pick cell 10, swap it with 11: 60 ticks later the linked tiles are
# vanishing one after another, one of them drawn at its largest.
click 10
tick
click 11
tick 60
frame $out
SCRIPT
echo "wrote $out"

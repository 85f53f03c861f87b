#!/usr/bin/env bash
# Renders the reference frames in tests/frames/ again: each NAME.txt there
# is a tolvane-sim script, NAME.png the frame of its last tick and
# NAME@2x.png the same at twice the size. Run it after a change that is
# meant to change how the game looks, then look at every picture before
# committing them.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_BUILD:-$repo/build}"
cmake --build "$build" --target tolvane-sim
sim="$build/tolvane-sim"
frames="$repo/tests/frames"

# The sim reads tile.pdn from its working directory, as the game does.
cd "$repo/resources"
for script in "$frames"/*.txt; do
  name="$(basename "$script" .txt)"
  { cat "$script"; echo "frame $frames/$name.png"; } | "$sim"
  { cat "$script"; echo "frame $frames/$name@2x.png"; } | "$sim" --scale 2
  echo "wrote tests/frames/$name.png and $name@2x.png"
done

#!/usr/bin/env bash
# Builds the sound tool and regenerates the game's sound effects in resources/.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_SOUND_BUILD:-${TMPDIR:-/tmp}/tolvane-sound-build}"

cmake -S "$repo/tools/sound" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tolvane-sound -j"$(nproc)"
"$build/tolvane-sound" "$repo/resources"
echo "wrote the sound effects $repo/resources/sound-*.wav"

#!/usr/bin/env bash
# Builds the art tool and regenerates the tile sheets and icons in resources/,
# then the README's screenshot, which shows them.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_ART_BUILD:-${TMPDIR:-/tmp}/tolvane-art-build}"

cmake -S "$repo/tools/art" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tolvane-art -j"$(nproc)"
"$build/tolvane-art" "$repo/resources"
echo "wrote $repo/resources/tile.pdn, the larger sheets beside it and the icons"
"$repo/tools/make-screenshot.sh"

#!/usr/bin/env bash
# Installs what building and running the game needs (when missing), builds
# the game alone into build-play/ (no tests), and starts it. Arguments go
# to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/tools/packages.sh"
install_missing play.sh "${game_packages[@]}" --optional "${game_optional_packages[@]}"

cmake -S "$root" -B "$root/build-play" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOLVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-play" --target tolvane
# The game finds resources/ from its build folder, wherever it is started.
exec "$root/build-play/tolvane" "$@"

#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need (when
# missing), then configures and builds everything into build/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/packages.sh"
install_missing setup "${game_packages[@]}" "${test_packages[@]}"

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
cmake -S "$root" -B "$root/build" -G Ninja -DTOLVANE_WERROR="$werror" >/dev/null
cmake --build "$root/build"

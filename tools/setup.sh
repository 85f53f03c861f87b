#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need (when
# missing), then configures and builds everything into build/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tools/packages.sh"
# The tests need the optional font too: they draw the About box's Korean text.
install_missing setup "${game_packages[@]}" "${game_optional_packages[@]}" "${test_packages[@]}"

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
# Tests on even when build/ was configured without them before (the
# install steps of docs/building.md do that), so the suite is always built.
cmake -S "$root" -B "$root/build" -G Ninja -DTOLVANE_BUILD_TESTS=ON -DTOLVANE_WERROR="$werror" >/dev/null
cmake --build "$root/build"

#!/usr/bin/env bash
# Sets everything up and runs every test: the web build
# (tools/build-web.sh), then the whole suite in the normal build, whose web
# tests play it in headless Chromium; the Windows build
# (tools/build-windows.sh) and its tests under Wine; then the suite again
# (all but the real-window plays and the web tests) built with
# AddressSanitizer and UndefinedBehaviorSanitizer by clang, which also runs
# the script fuzzer on its seed corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/tools/setup.sh"
jobs="$(nproc)"

# The suite's web tests (label web) play build-web/. On a fresh machine its
# packages and libraries take about 4 minutes on 2 cores.
timeout 1800 "$root/tools/build-web.sh"

cd "$root/build"
ctest --no-tests=error --output-on-failure -j "$jobs"

# The Windows build compares its frames with the Linux tolvane-sim above.
# On a fresh machine its libraries take about 5 minutes on 2 cores.
timeout 3600 "$root/tools/build-windows.sh"
cd "$root/build-win"
timeout 1800 ctest --no-tests=error --output-on-failure -j "$jobs" -L windows

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-san" -G Ninja -DTOLVANE_BUILD_TESTS=ON \
  -DTOLVANE_SANITIZE=ON -DTOLVANE_WERROR="$werror" >/dev/null
cmake --build "$root/build-san"
cd "$root/build-san"
# The web tests play the same build-web/ as above: not again here.
ctest --no-tests=error --output-on-failure -j "$jobs" -LE 'e2e|web'
# Of the tests that need an X server, the bad tile sheets run here too: the
# sanitizers watch every refusal path of the real game.
ctest --no-tests=error --output-on-failure -j "$jobs" -L sheets

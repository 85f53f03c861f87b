#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: CMake's emulator for the
# Windows build, so CTest and GoogleTest's discovery go through it.
#   run.sh PROGRAM.exe [ARGS]   runs it; its status is the program's
#   run.sh --start              makes the prefix and starts the server
#   run.sh --end                ends the server
#
# Every program of one build tree shares one prefix, made once (under a
# lock) in <build>/wine/, with HOME and the XDG folders in <build>/wine/home
# so nothing lands in the user's own. One persistent wineserver serves
# them all, which makes a start 0.1 s instead of 0.6 s; the CTest fixture
# "wine-end" ends it after the last test, and it ends by itself 30 s
# after its last program otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${TOLVANE_WINE_DIR:?names the folder of the Wine prefix of the build tree}"
source "$here/prefix.sh"

home="$TOLVANE_WINE_DIR/home"
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
prefix="$TOLVANE_WINE_DIR/prefix"
mkdir -p "$home"
exec {lock}>"$TOLVANE_WINE_DIR/prefix.lock"
flock "$lock"
if [[ ! -f "$prefix/.tolvane-ready" ]]; then make_wine_prefix "$prefix"; fi
wine_env "$prefix"
if [[ "${1:-}" == "--end" ]]; then
  wineserver -k 2>/dev/null || true
  echo "wine: server ended"
  exit 0
fi
# A new server, and the prefix's own programs (services and the like) that
# live as long as it, started apart from this program's output: CTest waits
# for every process that holds a test's output, and would wait for them.
if wineserver -p30 </dev/null >/dev/null 2>&1; then
  wine wineboot </dev/null >/dev/null 2>&1 || true
fi
flock -u "$lock"
exec {lock}>&-
if [[ "${1:-}" == "--start" ]]; then
  echo "wine: prefix ready in $prefix"
  exit 0
fi
exec wine "$@"

#!/usr/bin/env bash
# A program that writes through a null pointer, run by the Wine runner,
# must end within the time limit with a non-zero status: with Wine's
# defaults it hangs on a crash dialog or comes back as status 0, and then
# a crashing test would pass. $1 is the crashing program.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
timeout 60 "$here/run.sh" "$1" 2>/dev/null
status=$?
if [[ $status -eq 124 ]]; then
  echo "the crash hung until the time limit" >&2
  exit 1
fi
if [[ $status -eq 0 ]]; then
  echo "the crash came back as status 0" >&2
  exit 1
fi
echo "crashed with status $status"
echo "wine crash status: passed"

#!/usr/bin/env bash
# tests/web/install.sh DIR: puts the web tests' Node packages into
# DIR/node_modules with `npm ci` from this folder's package-lock.json
# (puppeteer-core at the version it pins, and what it needs), unless the
# same lock file was installed there before. puppeteer-core downloads no
# browser: the tests drive Debian's chromium. npm comes with Debian's
# package (installed when the command is missing) or with the Node.js at
# hand.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if (($# != 1)); then
  echo "usage: tests/web/install.sh DIR" >&2
  exit 2
fi
dir="$1"
pinned="$(sed -n 's/.*"puppeteer-core": "\([0-9.]*\)".*/\1/p' "$here/package.json")"

if [[ -d "$dir/node_modules/puppeteer-core" ]] && cmp -s "$here/package-lock.json" "$dir/package-lock.json"; then
  echo "web-node: puppeteer-core $pinned in $dir/node_modules, as installed before"
  exit 0
fi
if ! command -v npm >/dev/null; then
  source "$root/tools/packages.sh"
  install_missing web-node npm
fi
mkdir -p "$dir"
rm -rf "$dir/node_modules" "$dir/package-lock.json"
cp "$here/package.json" "$dir/package.json"
cp "$here/package-lock.json" "$dir/package-lock.json.new"
mv "$dir/package-lock.json.new" "$dir/package-lock.json"
(cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 600 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
installed="$(node -p "require('$dir/node_modules/puppeteer-core/package.json').version")"
if [[ "$installed" != "$pinned" ]]; then
  echo "web-node: npm installed puppeteer-core $installed, not the $pinned package.json pins" >&2
  exit 1
fi
echo "web-node: puppeteer-core $installed in $dir/node_modules"

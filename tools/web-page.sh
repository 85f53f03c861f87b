#!/usr/bin/env bash
# tools/web-page.sh OUTDIR: puts the web page around the game built into
# OUTDIR: index.html, the web app manifest, its icons (drawn by tools/art)
# and the service worker, whose lists name every file then in OUTDIR (its
# top level: the site) and whose cache is named after the game's version
# (from project() in CMakeLists.txt) and a digest of those files. Run it
# last, once the game's .js, .wasm and .data and the larger sheets are in
# OUTDIR: a file added later is not kept for offline play.
#
# The larger tile sheets (tile@2x.pdn and up) are fetched only on a screen
# that needs them; the worker keeps those the page fetched, not all.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# != 1)); then
  echo "usage: tools/web-page.sh OUTDIR" >&2
  exit 2
fi
out="$1"
if [[ ! -d "$out" ]]; then
  echo "web-page: $out is not a folder" >&2
  exit 1
fi

version="$(sed -n 's/^project(Tolvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [[ -z "$version" ]]; then
  echo "web-page: no version in project() of $root/CMakeLists.txt" >&2
  exit 1
fi

install -m 644 "$root/resources/web/index.html" "$root/resources/web/manifest.webmanifest" \
  "$root/resources/icon192.png" "$root/resources/icon512.png" "$out/"
rm -f "$out/sw.js"

# Every file of the site but the worker itself, in a fixed order; the
# digest covers their names and bytes.
mapfile -t files < <(cd "$out" && find . -maxdepth 1 -type f ! -name sw.js ! -name '*.new' -printf '%P\n' |
  LC_ALL=C sort)
digest="$(cd "$out" && for f in "${files[@]}"; do printf '%s\n' "$f"; sha256sum <"$f"; done | sha256sum | cut -c1-16)"
always="["
on_demand="["
for f in "${files[@]}"; do
  case "$f" in
  *[\"\\|\&]* | *[[:cntrl:]]*)
    echo "web-page: a file name the worker's lists cannot hold: $f" >&2
    exit 1
    ;;
  tile@*.pdn)
    [[ "$on_demand" == "[" ]] || on_demand+=", "
    on_demand+="\"$f\""
    ;;
  *)
    [[ "$always" == "[" ]] || always+=", "
    always+="\"$f\""
    ;;
  esac
done
always+="]"
on_demand+="]"
sed -e "s|@CACHE@|tolvane-$version-$digest|" -e "s|@FILES@|$always|" -e "s|@ON_DEMAND@|$on_demand|" \
  "$root/resources/web/sw.js" >"$out/sw.js.new"
mv "$out/sw.js.new" "$out/sw.js"
echo "web-page: $out holds the page, the manifest and a worker keeping ${#files[@]} files as tolvane-$version-$digest"

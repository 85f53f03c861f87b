#!/usr/bin/env bash
# tools/web-fonts.sh OUTDIR: writes the faces the web build draws its text
# with, OUTDIR/NanumGothic.ttf and OUTDIR/NanumGothicBold.ttf: subsets of
# the faces the game finds on a Linux desktop with fonts-nanum (the HUD in
# the bold one, the menus and the boxes in both), holding only the
# characters the game's text can hold (tools/game-text.py takes them from
# the sources) and the few the auto-hinter measures a face by, so that
# FreeType draws every string as it does from the whole faces.
#
# Needs Debian's fonts-nanum and python3-fonttools (its pyftsubset, run as
# a module of Debian's own Python, where the package installs it).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# != 1)); then
  echo "usage: tools/web-fonts.sh OUTDIR" >&2
  exit 2
fi
out="$1"
python=/usr/bin/python3
faces=/usr/share/fonts/truetype/nanum

# The menus are drawn with light hinting, that is FreeType's auto-hinter,
# which measures the heights and stems of a face's CJK glyphs (Hangul among
# them) on these ideographs: without them in the subset, the Hangul is
# hinted otherwise than from the whole face. They are the reference
# characters of FreeType 2.12's auto-hinter for CJK faces (its tops and
# bottoms, and the two standard characters).
hinting_reference="他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
hinting_reference+="个为人以個大有些因它想意生當看着者自著裡过还进進過道還田囗"

for face in NanumGothic NanumGothicBold; do
  if [[ ! -r "$faces/$face.ttf" ]]; then
    echo "web-fonts: $faces/$face.ttf is missing (Debian: fonts-nanum)" >&2
    exit 1
  fi
done
if ! "$python" -c 'import fontTools.subset' 2>/dev/null; then
  echo "web-fonts: $python has no fontTools (Debian: python3-fonttools)" >&2
  exit 1
fi

text="$("$python" "$root/tools/game-text.py" "$root")"
mkdir -p "$out"
for face in NanumGothic NanumGothicBold; do
  # The .notdef glyph keeps its outline: a character the subset lacks
  # shows as a box, as from the whole face. The TSI tables are the font
  # editor's sources of its hints, which nothing draws from.
  "$python" -m fontTools.subset "$faces/$face.ttf" \
    --text="$text$hinting_reference" \
    --notdef-outline \
    --drop-tables+=TSI0,TSI1,TSI2,TSI3,TSI5 \
    --output-file="$out/$face.ttf.new"
  mv "$out/$face.ttf.new" "$out/$face.ttf"
done
echo "web-fonts: wrote $out/NanumGothic.ttf and $out/NanumGothicBold.ttf"

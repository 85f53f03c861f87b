#!/usr/bin/env python3
"""Splits the processor samples of a perf record of the game (as
`tools/measure-window.py --table --record perf` makes them) into where the
time goes, by the game's own functions on each sample's stack and the
library the sample landed in:

- waiting and the event pump: under WaitWindowEventUntil or NextWindowEvent
  (SDL's pump, Xlib's reads, the poll and the sleep, in the kernel too);
- the present: under PresentParts, SDL_RenderPresent (the shared-memory put
  and SDL's XSync after it);
- the menu bar and overlays: under DrawOverlay;
- pixels: under the drawing of the frame (DrawFrameParts, DrawFrame), in
  SDL or libc: blending, fills, stretching and the copy of stretched texels
  into their texture, told apart by the line of our code that called SDL;
- the draw list replay: the same, in the game's own code (planning each
  draw, clipping, walking glyphs);
- damage finding: FindDamage and the frame comparison;
- the game's own tick: the rest of UpdateGame (rules, the frame pass and its
  recording, the HUD's text);
- anything else (the kernel's own, start of the process, the tick log).

    tools/perf-breakdown.py RECORD.perf [MORE.perf ...] [--binary build/tolvane]
"""

import argparse
import collections
import os
import re
import subprocess
import sys

FRAME = re.compile(r"^\s*([0-9a-f]+)\s+(.*?)\s+\((.*)\)\s*$")


def samples(path):
    """Each sample's stack, innermost first, as (address, symbol, dso)."""
    out = subprocess.run(["perf", "script", "-i", path, "-F", "ip,sym,dso", "--no-inline"],
                         capture_output=True, text=True, check=True).stdout
    stack = []
    for line in out.splitlines():
        if not line.strip():
            if stack:
                yield stack
            stack = []
            continue
        match = FRAME.match(line)
        if match:
            stack.append((int(match.group(1), 16), match.group(2), match.group(3)))
    if stack:
        yield stack


def source_lines(binary, addresses):
    """addr2line for return addresses in the game's binary."""
    if not addresses:
        return {}
    ordered = sorted(addresses)
    out = subprocess.run(["addr2line", "-e", binary] + [hex(a - 1) for a in ordered],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    return {a: os.path.basename(line) for a, line in zip(ordered, out)}


# The SDL call a line of platform/draw_sdl.cpp makes, by what it calls.
def draw_line_kinds(root):
    kinds = {}
    path = os.path.join(root, "platform", "gfx", "draw_sdl.cpp")
    if not os.path.exists(path):
        return kinds
    with open(path) as f:
        for number, text in enumerate(f, 1):
            if "SDL_SoftStretchLinear" in text:
                kinds[number] = "pixels: stretching"
            elif "SDL_UpdateTexture" in text:
                kinds[number] = "pixels: stretched texels into their texture"
            elif "SDL_RenderFillRect" in text:
                kinds[number] = "pixels: fills"
            elif "SDL_RenderCopy" in text:
                kinds[number] = "pixels: blended copies"
    return kinds


def classify(stack, game_dso, lines, kinds):
    names = [sym for _, sym, _ in stack]
    ours = [i for i, (_, _, dso) in enumerate(stack) if dso == game_dso]

    def under(*wanted):
        return any(any(w in n for w in wanted) for n in names)

    if under("WaitWindowEventUntil", "NextWindowEvent"):
        return "waiting and the event pump"
    if under("PresentParts", "SDL_RenderPresent") or under("GfxRedraw") and not under("DrawFrame"):
        return "present (shared-memory put, XSync)"
    if under("DrawOverlay"):
        return "menu bar and overlays"
    if under("DrawFrameParts", "DrawFrame"):
        if under("StretchInto"):
            return "pixels: stretching"
        if under("IntoSharedTexture", "MakeLevel"):
            return "pixels: a sheet's first load"
        if ours and ours[0] == 0:
            return "draw list replay (our code)"
        if ours:
            where = lines.get(stack[ours[0]][0], "")
            if where.startswith("draw_sdl.cpp:"):
                number = int(where.split(":")[1].split()[0] or 0)
                if number in kinds:
                    return kinds[number]
            if stack[ours[0]][1].startswith("CheckDraw") or "SDL_Render" in stack[ours[0]][1]:
                return "pixels: blended copies"
        return "pixels: blending and fills"
    if under("FindDamage", "SameFrame"):
        return "damage finding"
    if under("UpdateGame"):
        return "game's own tick (rules, frame pass, recording, HUD)"
    if stack and stack[0][2].startswith("[kernel"):
        return "other (kernel)"
    return "other"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("records", nargs="+")
    parser.add_argument("--binary", default="")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    kinds = draw_line_kinds(root)
    for record in args.records:
        stacks = list(samples(record))
        dsos = collections.Counter(dso for stack in stacks for _, _, dso in stack if dso.endswith("tolvane"))
        game_dso = args.binary or (dsos.most_common(1)[0][0] if dsos else "")
        wanted = {addr for stack in stacks for addr, _, dso in stack if dso == game_dso}
        lines = source_lines(game_dso, wanted) if game_dso else {}
        counts = collections.Counter(classify(s, game_dso, lines, kinds) for s in stacks)
        total = sum(counts.values())
        print(f"{record}: {total} samples")
        for name, count in counts.most_common():
            print(f"  {100.0 * count / total:5.1f} %  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

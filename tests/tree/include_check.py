#!/usr/bin/env python3
"""Checks that every include of ours runs downward or sideways through a door.

The layers, lowest first: board/ (the rules, which include nothing else of
ours), platform/ (our layer over SDL2 and the system, which knows nothing
of the rules either), render/, app/, then tools/ and tests/ above them all. A file may include headers of its own
folder and the doors of the layers below its own. Within platform/ a room
(a folder under it) may include its own headers, the two headers at the top
of platform/ and the doors of the other rooms; a room's door is the header
named after it (platform/gfx/gfx.h; a room inside another, as
platform/gfx/record/, is a room of its own), beside which its SDL door
(platform/gfx/gfx_sdl.h) hands the SDL side of other rooms what only SDL
code can use; the rest of its headers are its own. app/ is in rooms too, lowest first: say/, play/, keep/, shell/ and
main/; a room of app/ includes headers of its own room and of the rooms
before it, never of one after it. Tests may include any header, private
ones too.

Usage: include_check.py ROOT   checks the tree at ROOT
       include_check.py --self-test   checks the checker on a made-up tree
"""
import os
import re
import sys
import tempfile

LAYERS = ["board", "platform", "render", "app", "tools", "tests"]
APP_ROOMS = ["say", "play", "keep", "shell", "main"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def room_of(path):
    """The room of a platform/ path ("gfx", "gfx/record" for a room inside
    another), "" for platform/'s top."""
    return "/".join(path.split("/")[1:-1])


def is_door(header):
    """Whether other folders may include the header."""
    parts = header.split("/")
    if parts[0] != "platform":
        return True  # board/, render/, app/ and tools/ headers are their layer's doors
    if len(parts) == 2:
        return True  # platform/graphics.h, platform/picture.h
    return parts[-1] in (parts[-2] + ".h", parts[-2] + "_sdl.h")


def fault(source, header):
    """Why source may not include header, or None when it may."""
    if not os.path.dirname(header) or header == "tolvane_version.h":
        return None  # a file beside it, or the generated version header
    mine, theirs = layer_of(source), layer_of(header)
    if theirs is None:
        return None  # not one of ours
    if mine == LAYERS.index("tests"):
        return None
    if theirs > mine:
        return "includes a layer above its own"
    if mine == LAYERS.index("platform") and theirs == LAYERS.index("board"):
        return "platform/ includes the game's rules"
    if mine == theirs == LAYERS.index("platform"):
        if room_of(source) == room_of(header):
            return None
        if room_of(source) == "" and room_of(header) != "":
            return "the top of platform/ includes a room"
        return None if is_door(header) else "includes another room's private header"
    if mine == theirs == LAYERS.index("app"):
        return app_fault(source, header)
    if mine == theirs:
        return None
    if mine == LAYERS.index("render") and theirs == LAYERS.index("board"):
        return None
    return None if is_door(header) else "includes another room's private header"


def app_fault(source, header):
    """Why a file of app/ may not include a header of app/, or None."""
    def rank(path):
        parts = path.split("/")
        return APP_ROOMS.index(parts[1]) if len(parts) > 2 and parts[1] in APP_ROOMS else None
    mine, theirs = rank(source), rank(header)
    if mine is None or theirs is None:
        return "lies in no room of app/"
    if theirs > mine:
        return "includes a room of app/ after its own"
    return None


def check(root):
    faults = []
    for top in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(folder, name)
                source = os.path.relpath(full, root).replace(os.sep, "/")
                if source.startswith("tools/art/"):
                    continue  # a project of its own, with its own includes
                with open(full, encoding="utf-8") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    why = fault(source, header)
                    if why:
                        faults.append(f"{source}: {header}: {why}")
    return faults


def self_test():
    files = {
        "board/board.h": '#include "board/random.h"\n',
        "board/scan.cpp": '#include "render/frame.h"\n',                 # upward
        "platform/picture.h": '#include "platform/graphics.h"\n',
        "platform/gfx/gfx_internal.h": '#include "platform/picture.h"\n',
        "platform/gfx/draw_sdl.cpp": '#include "platform/gfx/gfx_internal.h"\n#include "platform/image/image.h"\n',
        "platform/shell_view/view.cpp": '#include "platform/gfx/gfx_internal.h"\n',  # private
        "platform/shell_view/view_sdl.cpp": '#include "platform/gfx/gfx_sdl.h"\n',
        "platform/gfx/record/damage.cpp": '#include "platform/gfx/record/record.h"\n#include "platform/gfx/gfx_internal.h"\n',
        "platform/window/window.cpp": '#include "app/shell/menu.h"\n',        # upward
        "platform/files/files.cpp": '#include "board/board.h"\n',       # the rules
        "render/frame.cpp": '#include "board/board.h"\n#include "platform/graphics.h"\n',
        "app/shell/menu.cpp": '#include "platform/window/window.h"\n#include "platform/window/window_internal.h"\n',
        "app/play/tick.cpp": '#include "app/say/say.h"\n#include "app/shell/menu.h"\n',  # a later room
        "app/keep/settings.cpp": '#include "app/play/options.h"\n',
        "app/loose.cpp": '#include "app/say/say.h"\n',                  # in no room
        "tests/gfx_test.cpp": '#include "platform/gfx/gfx_internal.h"\n',
    }
    with tempfile.TemporaryDirectory(prefix=f"include-check-{os.getpid()}-") as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        found = sorted(check(root))
    expected = sorted([
        "app/shell/menu.cpp: platform/window/window_internal.h: includes another room's private header",
        "app/loose.cpp: app/say/say.h: lies in no room of app/",
        "app/play/tick.cpp: app/shell/menu.h: includes a room of app/ after its own",
        "board/scan.cpp: render/frame.h: includes a layer above its own",
        "platform/files/files.cpp: board/board.h: platform/ includes the game's rules",
        "platform/gfx/record/damage.cpp: platform/gfx/gfx_internal.h: includes another room's private header",
        "platform/shell_view/view.cpp: platform/gfx/gfx_internal.h: includes another room's private header",
        "platform/window/window.cpp: app/shell/menu.h: includes a layer above its own",
    ])
    if found != expected:
        print("include check self-test: found", *found, "expected", *expected, sep="\n  ")
        return 1
    print("include check self-test: passed")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print("usage: include_check.py ROOT | --self-test", file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for line in faults:
        print(line)
    if faults:
        print(f"include check: {len(faults)} include(s) run upward or into a room's private header")
        return 1
    print("include check: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

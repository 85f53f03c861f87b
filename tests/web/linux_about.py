#!/usr/bin/env python3
"""Takes the Linux game's About box as a reference for the web build's.

Starts the real game in its own Xvfb (through the desktop window test's
session), parks the pointer off the board, opens the About box with Alt+H
and A, and writes the game's 640 by 480 picture, menu bar included, to
--picture as a PNG. The web tests compare the box's text with it.

Usage: linux_about.py --e2e DIR --game GAME --sim SIM --resources DIR --out DIR --picture FILE
"""

import argparse
import os
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--e2e", required=True, help="the folder of the desktop window tests")
    parser.add_argument("--game", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--picture", required=True)
    args = parser.parse_args()
    for name in ("game", "sim", "resources", "out", "picture"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    sys.path.insert(0, os.path.abspath(args.e2e))
    from game_window import REST_X, REST_Y, Session, write_png  # noqa: E402
    from xserver import play_session  # noqa: E402

    class AboutSession(Session):
        def play(self):
            self.prepare()
            # Settings of its own too, run by hand as under CTest.
            os.environ["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
            self.start_game()
            self.move(REST_X, REST_Y)
            self.open_about_box()
            _, (width, _, rgb) = self.shot("about-box")
            left, top = self.origin
            picture = b"".join(rgb[((top + y) * width + left) * 3:((top + y) * width + left + 640) * 3]
                               for y in range(480))
            write_png(self.args.picture, 640, 480, picture)
            self.key("Escape")
            self.key("Escape")

    return play_session(AboutSession(args), "linux About box: written")


if __name__ == "__main__":
    sys.exit(main())

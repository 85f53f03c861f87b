#!/usr/bin/env python3
"""Plays the zip's tolvane.exe under Wine in Xvfb with openbox, against the Linux tolvane-sim.

Unpacks the zip into a temporary folder with a fresh Wine prefix of its own
and starts the game from another folder, so that it must find its data
beside the exe. Its frame must open at the screen's top left. Compares the window's board with the Linux tolvane-sim's
frame at the start and after clicks on cells 10 and 11 once the move has
played out (not one pixel of the board may differ), the move heard through
SDL's disk audio driver (samples that are not silence in its file); opens the About box
with Alt+H and A and closes it with Escape; ends the game with Escape and
checks status 0, the settings file in %APPDATA%\\Tolvane; with the display
at 150 % and no settings, the first window must open at 960 by 720; and
nothing may appear outside the test's folder. Screenshots go to the --out
folder.

Python's standard library and PIL, besides Wine, Xvfb, openbox, xdotool and
ImageMagick's import.
"""

import argparse
import os
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_common import WineWorld  # noqa: E402
from xserver import frame_geometry, log, play_session  # noqa: E402
from game_window import REST_X, REST_Y, Failure, Session, run, simulate  # noqa: E402


class WinePlay(Session):
    # Not one board pixel may differ: the Windows build draws with the same
    # software renderer as the sim.
    share_tolerance = 0.0

    def __init__(self, args):
        super().__init__(args)
        self.world = WineWorld("wine-play")

    def close(self):
        super().close()
        self.world.close()

    def client_area(self):
        """The window's inside as the X server has it (xdotool's geometry of
        a window Wine made can be off by the frame), and its size."""
        out = run(self.env, "xwininfo", "-id", self.window)
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key.strip()] = value.strip()
        return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                (int(values["Width"]), int(values["Height"])))

    def unpack(self):
        folder = os.path.join(self.world.root, "unpacked")
        with zipfile.ZipFile(self.args.zip) as archive:
            archive.extractall(folder)
        names = os.listdir(folder)
        if len(names) != 1:
            raise Failure(f"the zip holds {names}, not one folder")
        exe = os.path.join(folder, names[0], "tolvane.exe")
        for needed in (exe, os.path.join(folder, names[0], "data", "tile.pdn")):
            if not os.path.isfile(needed):
                raise Failure(f"the zip has no {os.path.relpath(needed, folder)}")
        return exe

    def play(self):
        args = self.args
        os.makedirs(args.out, exist_ok=True)
        for old in os.listdir(args.out):
            if old.endswith(".png"):
                os.remove(os.path.join(args.out, old))
        exe = self.unpack()
        sim_dir = os.path.join(self.world.root, "sim")
        os.makedirs(sim_dir)
        sim_env = dict(os.environ)
        start_frame = simulate(args.sim, sim_dir, "start", [f"move {REST_X} {REST_Y}", "tick"], sim_env)
        picked_frame = simulate(args.sim, sim_dir, "picked", ["click 10", "tick"], sim_env)
        moved_frame = simulate(args.sim, sim_dir, "moved", [
            "click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"], sim_env)

        # Large enough that a first window at 150 % covers no more than
        # three quarters of it.
        self.world.start_display(1280, 1024)
        self.env = self.world.env()
        self.world.make_prefix()
        # Started from a folder without the data: it is found beside the exe.
        elsewhere = os.path.join(self.world.root, "elsewhere")
        os.makedirs(elsewhere)
        run(self.env, "xdotool", "mousemove", "1000", "740")
        # The game's sound goes through SDL's disk driver into a file of the
        # test's own, where the move must be heard.
        sound_file = os.path.join(self.world.root, "sound.raw")
        self.env = dict(self.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound_file)
        started = time.monotonic()
        self.game = subprocess.Popen(["wine", exe], cwd=elsewhere, env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(args.out, "stdout.txt"), "w"),
                                     stderr=open(os.path.join(args.out, "stderr.txt"), "w"))
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=60)
        self.window = found.split()[0]
        log(f"window {self.window} after {time.monotonic() - started:.1f} s")
        # The first click on a freshly mapped window can be lost: the window
        # is activated first, and given a moment to be drawn.
        run(self.env, "xdotool", "windowactivate", "--sync", self.window, timeout=20)
        time.sleep(1.0)
        self.origin, size = self.client_area()
        log(f"client area {size[0]}x{size[1]} at {self.origin}")
        self.check_frame_on_screen()

        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "start", 30)
        self.click_cell(10)
        # The pick locks input until the next tick, the one that draws it.
        self.wait_for(picked_frame, "picked", 15)
        self.click_cell(11)
        self.move(REST_X, REST_Y)
        time.sleep(1.0)
        self.shot("move-under-way")
        self.wait_for(moved_frame, "after-move", 90)

        self.open_about_box()
        self.key("Escape")
        self.wait_for(moved_frame, "about-closed", 15)

        asked = time.monotonic()
        self.key("Escape")
        try:
            status = self.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within 10 s of Escape")
        log(f"ended {time.monotonic() - asked:.2f} s after Escape with status {status}")
        if status != 0:
            raise Failure(f"exit status {status} after Escape")
        with open(sound_file, "rb") as f:
            sound = f.read()
        loud = sum(1 for i in range(0, len(sound) - 1, 2) if sound[i] or sound[i + 1])
        log(f"sound: {len(sound) // 2} samples written, {loud} not silent")
        if loud < 22050:
            raise Failure(f"the move wrote {loud} samples that are not silent into {sound_file}")

        settings = os.path.join(self.world.user_folder(), "AppData", "Roaming", "Tolvane", "settings")
        if not os.path.isfile(settings):
            raise Failure(f"no settings file at {settings}")
        with open(settings, "rb") as f:
            text = f.read()
        if b"width 640\nheight 480\nfullscreen 0\n" not in text or b"\r" in text:
            raise Failure(f"the settings file holds {text!r}")
        log(f"settings written to %APPDATA%\\Tolvane\\settings: {text!r}")
        self.first_window_at_display_scale(exe, settings)
        self.world.check_nothing_outside()

    def check_frame_on_screen(self):
        """The window opens with its frame's outer corner at the screen's top
        left: Windows' own frame is put at (0, 0), so openbox's caption is
        whole on the screen and can be dragged. Under Wine the frame openbox
        draws is smaller than the one Windows counts (1 and 20 pixels
        against 4 and 23 on the left and top), so it lands a few pixels in
        from the corner; never above it or left of it."""
        frame = frame_geometry(self.env, self.window)
        log(f"frame {frame[2]}x{frame[3]} at {frame[:2]}")
        if not (0 <= frame[0] <= 8 and 0 <= frame[1] <= 8):
            raise Failure(f"the window's frame opens at {frame[:2]}, not at the screen's top left")

    def first_window_at_display_scale(self, exe, settings):
        """With the display at 150 % (144 dots per inch) and no settings, the
        first window opens at 1.5 times the picture's size."""
        os.remove(settings)
        result = self.world.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                                 "/d", "144", "/f")
        if result.returncode != 0:
            raise Failure(f"cannot set the display to 150 %: {result.stderr.strip()}")
        self.game = subprocess.Popen(["wine", exe], cwd=self.world.root, env=self.env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=60)
        self.window = found.split()[0]
        deadline = time.monotonic() + 10
        while True:
            _, size = self.client_area()
            if size == (960, 720) or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        time.sleep(1.0)
        path, _ = self.shot("first-window-at-150-percent")
        log(f"first window at 150 %: {size[0]}x{size[1]} -> {path}")
        if size != (960, 720):
            raise Failure(f"the first window at 150 % is {size[0]}x{size[1]}, not 960x720")
        run(self.env, "xdotool", "windowactivate", "--sync", self.window, timeout=20)
        self.key("Escape")
        status = self.game.wait(timeout=10)
        if status != 0:
            raise Failure(f"exit status {status} after Escape at 150 %")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zip", required=True)
    parser.add_argument("--sim", required=True, help="the Linux tolvane-sim")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for name in ("zip", "sim", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return play_session(WinePlay(args), "windows end-to-end under wine: passed")


if __name__ == "__main__":
    sys.exit(main())

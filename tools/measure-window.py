#!/usr/bin/env python3
"""Measures the real game in its own Xvfb: what it costs at rest and during
a cascade, how often it wakes, and how soon a hover reaches the screen.

Runs build/tolvane (or --game) in a temporary folder holding the tile sheets,
with TOLVANE_TICK_LOG set, and reports in one run:

- at rest (--rest seconds, 20 by default, after 2 s to settle): the share of
  one core the game's threads used (their run time from
  /proc/PID/task/*/schedstat over wall time), and its wake-ups a second
  (the voluntary and involuntary context switches of all its threads, from
  /proc/PID/task/*/status);
- the delay from a pointer move to the hover being on screen after that
  rest, and after a few shorter ones: the pointer is moved through the XTEST
  extension, and the delay runs from just before the move is sent to the
  first tick after it that presented a frame (the tick log holds the
  monotonic clock in microseconds and the count of presented frames);
- the share of one core during the first --cascade seconds (8 by default)
  of the first cascade, which clicking cells 10 and 11 starts;
- with --scales 1,2 the cascade again in a window of twice the size
  (1280 by 960), resized through the X server.

Ticks are also summarised: how many, their median, 99th percentile and
largest spacing, and how many frames were presented.

    tools/measure-window.py [--game build/tolvane] [--rest 20] [--cascade 8] [--scales 1,2]
"""

import argparse
import ctypes
import ctypes.util
import glob
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from window_play import run  # noqa: E402
from xserver import start_xvfb  # noqa: E402


def load_tool(name):
    path = os.path.join(ROOT, "tools", name)
    spec = importlib.util.spec_from_file_location(name.replace("-", "_").removesuffix(".py"), path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


status_kb = load_tool("measure-startup.py").status_kb

# The 640 by 480 window: the menu bar's 20 rows, then the client area with
# the board's top-left corner at (32, 48).
MENU_BAR = 20
BOARD_X, BOARD_Y = 32, 48


def cell_centre(cell, scale):
    x = BOARD_X + 64 * (cell % 9) + 32
    y = MENU_BAR + BOARD_Y + 64 * (cell // 9) + 32
    return x * scale, y * scale


def now_s():
    return time.clock_gettime(time.CLOCK_MONOTONIC)


# The game's threads, read from /proc.

def run_ns(pid):
    """Run time of all the process's threads in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total


def switches(pid):
    """Voluntary and involuntary context switches of all the threads."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def threads(pid):
    return len(glob.glob(f"/proc/{pid}/task/*"))


class Sample:
    """Run time and wake-ups of the game over a stretch of wall time."""

    def __init__(self, pid):
        self.pid = pid
        self.start = now_s()
        self.cpu0 = run_ns(pid)
        self.switches0 = switches(pid)

    def end(self):
        self.stop = now_s()
        wall = self.stop - self.start
        self.share = (run_ns(self.pid) - self.cpu0) / 1e9 / wall
        self.wakeups = (switches(self.pid) - self.switches0) / wall
        return self


# The pointer, moved through the XTEST extension so that the moment a move
# goes out is known to the microsecond.

class Pointer:
    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")

    def move(self, x, y):
        """Moves the pointer; returns the monotonic clock just before the
        request went out. XSync then waits until the server has taken it;
        the game may well have drawn the hover before this script has the
        reply, so the time before sending is the one to measure from."""
        sent = now_s()
        self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XSync(self.display, 0)
        return sent

    def flood(self, count, points):
        """Sends count moves as fast as the server takes them, cycling
        through the points; returns the clock before the first and after
        the server has taken the last."""
        start = now_s()
        for i in range(count):
            x, y = points[i % len(points)]
            self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XSync(self.display, 0)
        return start, now_s()

    def close(self):
        self.x11.XCloseDisplay(self.display)


def read_ticks(path):
    with open(path) as f:
        # The game's buffered log may end in a part of a line.
        rows = [tuple(int(v) for v in line.split()) for line in f]
    return [row for row in rows if len(row) == 3]


def presented_after(ticks, at_s):
    """The first tick after the instant that presented a frame: when it
    logged, in seconds, or None."""
    before = [t for t in ticks if t[1] < at_s * 1e6]
    count = before[-1][2] if before else 0
    for t in ticks:
        if t[1] >= at_s * 1e6 and t[2] > count:
            return t[1] / 1e6
    return None


def spacing(ticks, start_s, end_s):
    chosen = [t for t in ticks if start_s * 1e6 <= t[1] <= end_s * 1e6]
    gaps = sorted(b[0] - a[0] for a, b in zip(chosen, chosen[1:]))
    if not gaps:
        presents = chosen[-1][2] - chosen[0][2] if chosen else 0
        return f"{len(chosen)} ticks; {presents} frames presented"
    median = gaps[len(gaps) // 2]
    p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]
    presents = chosen[-1][2] - chosen[0][2]
    return (f"{len(chosen)} ticks, spacing median {median} ms, 99th percentile {p99} ms, "
            f"largest {gaps[-1]} ms; {presents} frames presented")


class Game:
    def __init__(self, game, display, sheets):
        self.work = tempfile.mkdtemp(prefix="tolvane-measure-")
        # The sheet and its larger versions, which larger windows draw from.
        for sheet in sheets:
            shutil.copy(sheet, self.work)
        self.log = os.path.join(self.work, "ticks.txt")
        # A settings folder of its own: the window's size from another run
        # must not decide this one's.
        self.env = dict(os.environ, DISPLAY=display, TOLVANE_TICK_LOG=self.log,
                        XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.proc = subprocess.Popen([os.path.abspath(game)], cwd=self.work, env=self.env,
                                     stdin=subprocess.DEVNULL)
        out = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        self.window = out.split()[0]

    def ticks(self):
        return read_ticks(self.log)

    def resize(self, width, height):
        run(self.env, "xdotool", "windowsize", self.window, str(width), str(height))
        time.sleep(1.0)
        info = run(self.env, "xwininfo", "-id", self.window)
        size = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            if key in ("Width", "Height"):
                size[key] = int(value)
        return size.get("Width"), size.get("Height")

    def quit(self):
        run(self.env, "xdotool", "key", "Escape")
        return self.proc.wait(timeout=5)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        shutil.rmtree(self.work, ignore_errors=True)


def hover_delay(ticks, moved):
    shown = presented_after(ticks, moved)
    return None if shown is None else (shown - moved) * 1000.0


def flood_lateness(ticks, start_s, end_s):
    """How late the ticks came once a flood of input began: the wait for the
    first tick after its start, and the largest spacing of the ticks that
    followed until the game came to rest again (or end_s)."""
    after = [t for t in ticks if start_s * 1e6 <= t[1] < end_s * 1e6]
    if not after:
        return None
    first = after[0][1] / 1e3 - start_s * 1e3
    gaps = [(b[1] - a[1]) / 1e3 for a, b in zip(after, after[1:])]
    return first, max(gaps, default=0.0), len(after)


def cascade(game, pointer, scale, seconds):
    """Clicks cells 10 and 11 and samples the first seconds of the cascade."""
    for cell in (10, 11):
        x, y = cell_centre(cell, scale)
        run(game.env, "xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.3)
    # The cascade has begun with the second click; the pointer rests off the
    # board meanwhile.
    sample = Sample(game.proc.pid)
    pointer.move(600 * scale, 460 * scale)
    time.sleep(seconds)
    return sample.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "tolvane"))
    parser.add_argument("--rest", type=float, default=20.0)
    parser.add_argument("--cascade", type=float, default=8.0)
    parser.add_argument("--hovers", type=int, default=5,
                        help="hover delays measured: one after the long rest, the rest after 3 s")
    parser.add_argument("--flood", type=int, default=20000,
                        help="pointer moves sent at once after the cascade (0: none)")
    parser.add_argument("--scales", default="1", help="window scales for the cascade, e.g. 1,2")
    args = parser.parse_args()
    scales = [int(s) for s in args.scales.split(",")]
    sheets = sorted(glob.glob(os.path.join(ROOT, "resources", "tile*.pdn")))
    server, display = start_xvfb(1600, 1200)
    pointer = None
    status = []
    try:
        pointer = Pointer(display)
        for scale in scales:
            pointer.move(1500, 1100)
            game = Game(args.game, display, sheets)
            try:
                label = f"{640 * scale}x{480 * scale}"
                got = game.resize(640 * scale, 480 * scale)
                if got != (640 * scale, 480 * scale):
                    print(f"{label}: the window is {got[0]}x{got[1]}, not resized")
                time.sleep(2.0)
                if scale == scales[0]:
                    rest = Sample(game.proc.pid)
                    time.sleep(args.rest)
                    rest.end()
                    rest.threads = threads(game.proc.pid)
                    moves = []
                    for i in range(args.hovers):
                        if i > 0:
                            # Off the board, then a shorter rest.
                            pointer.move(600 * scale, 460 * scale)
                            time.sleep(3.0)
                        x, y = cell_centre((13, 14)[i % 2], scale)
                        moves.append(pointer.move(x, y))
                        time.sleep(0.3)
                    pointer.move(600 * scale, 460 * scale)
                    time.sleep(1.0)
                    if args.flood > 0:
                        points = [cell_centre(cell, scale) for cell in (13, 14)]
                        flood_start, flood_end = pointer.flood(args.flood, points)
                        time.sleep(3.0)
                        flood_kb = status_kb(game.proc.pid, "VmHWM")
                        pointer.move(600 * scale, 460 * scale)
                        time.sleep(1.0)
                move = cascade(game, pointer, scale, args.cascade)
                status.append(game.quit())
                # The log is complete once the game has ended.
                ticks = game.ticks()
                if scale == scales[0]:
                    print(f"at rest, {args.rest:g} s, {label}: CPU {rest.share:.3%} of one core, "
                          f"{rest.wakeups:.2f} wake-ups/s ({rest.threads} threads); "
                          f"{spacing(ticks, rest.start, rest.stop)}")
                    delays = [hover_delay(ticks, moved) for moved in moves]
                    shown = [d for d in delays if d is not None]
                    text = ", ".join("none" if d is None else f"{d:.1f}" for d in delays)
                    summary = (f"median {statistics.median(shown):.1f} ms, largest {max(shown):.1f} ms"
                               if shown else "never shown")
                    print(f"hover on screen after a pointer move, {label}: {text} ms "
                          f"(the first after the {args.rest:g} s rest); {summary}")
                    if args.flood > 0:
                        late = flood_lateness(ticks, flood_start, flood_end + 3.0)
                        sent = f"{args.flood} pointer moves sent in {flood_end - flood_start:.2f} s"
                        if late is None:
                            print(f"flood: {sent}; no tick followed")
                        else:
                            print(f"flood: {sent}; first tick {late[0]:.1f} ms after the first "
                                  f"move, then largest tick spacing {late[1]:.1f} ms over "
                                  f"{late[2]} ticks; peak resident set {flood_kb / 1024:.1f} MB")
                print(f"first cascade, first {args.cascade:g} s, {label}: CPU {move.share:.2%} of "
                      f"one core, {move.wakeups:.0f} wake-ups/s; "
                      f"{spacing(ticks, move.start, move.stop)}")
            finally:
                game.close()
        print(f"exit status {', '.join(str(s) for s in status)}")
    finally:
        if pointer is not None:
            pointer.close()
        server.terminate()
        server.wait(timeout=10)
    return 0 if status and all(s == 0 for s in status) else 1


if __name__ == "__main__":
    sys.exit(main())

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
- with --scales 1,2,3 the rest and the cascade again in a window of that
  many times the size (1280 by 960, 1920 by 1440), resized through the X
  server;
- with --fullscreen 1920x1080 the rest and the cascade again on a screen of
  that size, under openbox, in fullscreen (F11), where the picture is
  scaled by 2.25.

Ticks are also summarised: how many, their median, 99th percentile and
largest spacing, and how many frames were presented.

With --table it reports instead the figures of the comparison table, in
one run: five (--rounds) interleaved rounds, each starting the game afresh
at 640 by 480, resized to 1280 by 960, and in fullscreen (F11) on the
server's 1920 by 1200 screen, all in one Xvfb under openbox; for each the
share of one core and the wake-ups a second during the first --cascade
seconds of the first cascade, the resident set (VmRSS, and the peak VmHWM)
at the end of it, and exec to the first presented frame (every start is
one at 640 by 480). Medians, ranges and the machine's one-minute load
average at each figure; --smaps DIR keeps each game's /proc/PID/smaps as
it was when its resident set was read. With --floor, the stand-ins of
tools/floor/ run in the same rounds, each the same seconds as a cascade:
at 640 by 480 a bare wake-up every 17 ms, and at every size an SDL
window waited on as the game waits, and that window with one
shared-memory put a tick of a square of --floor-put pixels a side at 1x
(scaled with the picture); the floor the game's cascade cannot go below.

    tools/measure-window.py [--game build/tolvane] [--rest 20] [--cascade 8] [--scales 1,2,3]
                            [--fullscreen 1920x1080]
    tools/measure-window.py --table [--rounds 5] [--cascade 8] [--screen 1920x1200]
                            [--smaps DIR] [--floor build/tolvane-floor] [--floor-put 92]
"""

import argparse
import ctypes
import ctypes.util
import importlib.util
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from game_window import run  # noqa: E402
from xserver import Failure, start_xvfb  # noqa: E402

# The 640 by 480 window: the menu bar's 20 rows, then the client area with
# the board's top-left corner at (32, 48).
MENU_BAR = 20
BOARD_X, BOARD_Y = 32, 48


def load_tool(name):
    path = os.path.join(ROOT, "tools", name)
    found = importlib.util.spec_from_file_location(name.replace("-", "_").removesuffix(".py"), path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


status_kb = load_tool("measure-startup.py").status_kb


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
        # Settings and data folders of its own: the window's size or a game
        # kept by another run must not decide this one's.
        self.env = dict(os.environ, DISPLAY=display, TOLVANE_TICK_LOG=self.log,
                        XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        XDG_DATA_HOME=os.path.join(self.work, "data"))
        self.env.pop("WAYLAND_DISPLAY", None)
        # The monotonic clock in microseconds just before the exec, the
        # clock of the tick log: the first tick's line then gives exec to
        # the first presented frame.
        self.started_us = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
        self.proc = subprocess.Popen([os.path.abspath(game)], cwd=self.work, env=self.env,
                                     stdin=subprocess.DEVNULL)
        self.window = self.find_window()

    def find_window(self):
        """The game's window once it is mapped. The window of the game
        measured before this one may still be going away, and a window that
        goes while xdotool walks the tree fails its search (BadWindow): the
        search is made again until the game's is found."""
        deadline = time.monotonic() + 30
        while True:
            try:
                out = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
                return out.split()[0]
            except Failure:
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    raise
                time.sleep(0.2)

    def ticks(self):
        return read_ticks(self.log)

    def resize(self, width, height):
        run(self.env, "xdotool", "windowsize", self.window, str(width), str(height))
        time.sleep(1.0)
        return self.size()

    def size(self):
        info = run(self.env, "xwininfo", "-id", self.window)
        size = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            if key in ("Width", "Height"):
                size[key] = int(value)
        return size.get("Width"), size.get("Height")

    def origin(self):
        """The client area's top-left corner on the screen."""
        info = run(self.env, "xwininfo", "-id", self.window)
        at = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            if key in ("Absolute upper-left X", "Absolute upper-left Y"):
                at[key[-1]] = int(value)
        return at.get("X", 0), at.get("Y", 0)

    def first_frame_ms(self):
        """Exec to the first presented frame, from the tick log; None
        before the first tick has logged."""
        ticks = self.ticks()
        return (ticks[0][1] - self.started_us) / 1000.0 if ticks else None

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


def cascade(game, pointer, place, seconds):
    """Clicks cells 10 and 11 and samples the first seconds of the cascade;
    place maps a cell to its centre on the screen."""
    for cell in (10, 11):
        x, y = place(cell)
        run(game.env, "xdotool", "mousemove", str(x), str(y), "click", "1")
        time.sleep(0.3)
    # The cascade has begun with the second click; the pointer rests off the
    # board meanwhile.
    sample = Sample(game.proc.pid)
    pointer.move(*place(None))
    time.sleep(seconds)
    return sample.end()


def fullscreen_place(width, height):
    """Where the picture's cells lie on a fullscreen screen of that size:
    scaled by min(width / 640, height / 480), centred. None is a point off
    the board, below it."""
    scale = min(width / 640, height / 480)
    left = (width - round(640 * scale)) // 2
    top = (height - round(480 * scale)) // 2

    def place(cell):
        x, y = cell_centre(cell, 1) if cell is not None else (600, 460)
        return left + int(x * scale), top + int(y * scale)
    return place, scale


# The comparison table: every row for this game in one run.

def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def start_recorder(args, pid, kind):
    """With --record perf or strace, attaches it to the game for the
    cascade's sample: perf's stacks (DWARF unwinding, the processor clock's
    samples, as this machine may offer no hardware counters) or strace's
    count of system calls, into --record-to as KIND-N.perf or KIND-N.strace."""
    if not args.record:
        return None
    os.makedirs(args.record_to, exist_ok=True)
    number = len(glob.glob(os.path.join(args.record_to, f"{kind}-*.{args.record}"))) + 1
    out = os.path.join(args.record_to, f"{kind}-{number}.{args.record}")
    if args.record == "perf":
        command = ["perf", "record", "-q", "-e", "cpu-clock", "-F", "4000", "--call-graph", "dwarf,16384",
                   "-p", str(pid), "-o", out]
    else:
        command = ["strace", "-c", "-f", "-p", str(pid), "-o", out]
    recorder = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return recorder


def stop_recorder(recorder):
    if recorder is None:
        return
    recorder.send_signal(2)
    recorder.wait(timeout=60)


def keep_smaps(folder, pid, kind):
    """Copies /proc/PID/smaps, as it is when the resident set is read, to
    FOLDER/KIND-N.smaps; tools/smaps-summary.py splits it by mapping."""
    os.makedirs(folder, exist_ok=True)
    number = len(glob.glob(os.path.join(folder, f"{kind}-*.smaps"))) + 1
    with open(f"/proc/{pid}/smaps") as source, open(os.path.join(folder, f"{kind}-{number}.smaps"), "w") as out:
        out.write(source.read())


def wait_size(game, size, seconds=10.0):
    """The window's size once it is the one asked for, or after the time
    (a busy machine's window manager takes its time); then a second more,
    for the game to draw at it."""
    deadline = time.monotonic() + seconds
    got = game.size()
    while got != size and time.monotonic() < deadline:
        time.sleep(0.2)
        got = game.size()
    time.sleep(1.0)
    return got


def table_launch(args, display, sheets, pointer, kind, screen, path):
    """One start of the game at path measured at one size: a dict of the figures."""
    game = Game(path, display, sheets)
    try:
        time.sleep(1.5)
        if kind == "2x":
            game.resize(1280, 960)
            got = wait_size(game, (1280, 960))
            if got != (1280, 960):
                raise RuntimeError(f"the window is {got[0]}x{got[1]}, not resized to 1280x960")
        elif kind == "fullscreen":
            run(game.env, "xdotool", "key", "F11")
            got = wait_size(game, tuple(screen))
            if got != tuple(screen):
                raise RuntimeError(f"the window is {got[0]}x{got[1]}, not fullscreen")
        if kind == "fullscreen":
            place, _ = fullscreen_place(*screen)
        else:
            scale = 2 if kind == "2x" else 1
            left, top = game.origin()

            def place(cell, scale=scale, left=left, top=top):
                x, y = cell_centre(cell, scale) if cell is not None else (600 * scale, 460 * scale)
                return left + x, top + y
        time.sleep(1.0)
        pointer.move(*place(None))
        time.sleep(1.0)
        recorder = start_recorder(args, game.proc.pid, kind)
        sample = cascade(game, pointer, place, args.cascade)
        stop_recorder(recorder)
        figures = {"cpu": sample.share * 100.0, "wakeups": sample.wakeups, "load": load_average(),
                   "rss": status_kb(game.proc.pid, "VmRSS") / 1024.0,
                   "peak": status_kb(game.proc.pid, "VmHWM") / 1024.0}
        if args.smaps:
            keep_smaps(args.smaps, game.proc.pid, kind)
        status = game.quit()
        if status != 0:
            raise RuntimeError(f"the game ended with status {status}")
        figures["startup"] = game.first_frame_ms()
        ticks = [t for t in game.ticks() if sample.start * 1e6 <= t[1] <= sample.stop * 1e6]
        figures["ticks"] = len(ticks) / (sample.stop - sample.start)
        figures["presents"] = (ticks[-1][2] - ticks[0][2]) / (sample.stop - sample.start) if ticks else 0.0
        return figures
    finally:
        game.close()


def floor_runs(args, kind, screen):
    """The stand-ins measured at one size: (name, arguments of tolvane-floor)."""
    if kind == "fullscreen":
        size, scale = (0, 0), min(screen[0] / 640, screen[1] / 480)
    else:
        scale = 2 if kind == "2x" else 1
        size = (640 * scale, 480 * scale)
    side = str(round(args.floor_put * scale))
    runs = [("tick", ["tick"])] if kind == "1x" else []
    runs.append(("window", ["window", str(size[0]), str(size[1])]))
    runs.append(("put", ["put", str(size[0]), str(size[1]), side, side]))
    return runs


def floor_launch(args, display, arguments):
    """One stand-in, sampled as long as a cascade after it settles."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.Popen([os.path.abspath(args.floor)] + arguments, env=env, stdin=subprocess.DEVNULL)
    try:
        time.sleep(2.5)
        if proc.poll() is not None:
            raise RuntimeError(f"tolvane-floor {' '.join(arguments)} ended with status {proc.returncode}")
        sample = Sample(proc.pid)
        time.sleep(args.cascade)
        sample.end()
        figures = {"cpu": sample.share * 100.0, "wakeups": sample.wakeups, "load": load_average()}
        proc.terminate()
        status = proc.wait(timeout=10)
        if status != 0:
            raise RuntimeError(f"tolvane-floor {' '.join(arguments)} ended with status {status}")
        return figures
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=10)


def spread(values, unit, digits):
    values = sorted(v for v in values if v is not None)
    if not values:
        return "none"
    return (f"{statistics.median(values):.{digits}f}{unit} "
            f"({values[0]:.{digits}f} to {values[-1]:.{digits}f})")


def table(args):
    screen = tuple(int(v) for v in args.screen.lower().split("x"))
    sheets = sorted(glob.glob(os.path.join(ROOT, "resources", "tile*.pdn")))
    kinds = ["1x", "2x", "fullscreen"]
    # With --against, the other builds run right after this one in every
    # round and at every size: all see the same load.
    others = [path for path in args.against.split(",") if path]
    games = [("", args.game)] + [(" (against)" if len(others) == 1 else f" (against {i + 1})", path)
                                 for i, path in enumerate(others)]
    every_result = {label: {kind: [] for kind in kinds} for label, _ in games}
    floors = {}
    server, display = start_xvfb(*screen)
    wm = None
    pointer = None
    try:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=display),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        pointer = Pointer(display)
        for round_ in range(args.rounds):
            for kind in kinds:
                for label, path in games:
                    figures = table_launch(args, display, sheets, pointer, kind, screen, path)
                    every_result[label][kind].append(figures)
                    print(f"round {round_ + 1}, {kind}{label}: CPU {figures['cpu']:.2f} %, "
                          f"{figures['wakeups']:.0f} wake-ups/s, {figures['ticks']:.1f} ticks/s, "
                          f"{figures['presents']:.1f} presents/s, RSS {figures['rss']:.1f} MB "
                          f"(peak {figures['peak']:.1f}), first frame {figures['startup']:.1f} ms, "
                          f"load {figures['load']:.2f}", flush=True)
                if args.floor:
                    for name, arguments in floor_runs(args, kind, screen):
                        figures = floor_launch(args, display, arguments)
                        floors.setdefault((kind, name), []).append(figures)
                        print(f"round {round_ + 1}, {kind} floor {name}: CPU {figures['cpu']:.2f} %, "
                              f"{figures['wakeups']:.0f} wake-ups/s, load {figures['load']:.2f}", flush=True)
    finally:
        if pointer is not None:
            pointer.close()
        if wm is not None:
            wm.terminate()
            wm.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)
    for label, path in games:
        if args.against:
            print(f"{path}:")
        summarise(args, screen, kinds, every_result[label])
    if floors:
        names = {"1x": "640x480", "2x": "1280x960", "fullscreen": f"fullscreen {screen[0]}x{screen[1]}"}
        print(f"the floor, stand-ins of tools/floor/ (a put of {args.floor_put} pixels square at 1x), "
              f"medians of {args.rounds} rounds (range):")
        for (kind, name), results in floors.items():
            print(f"floor {name}, {names[kind]}: CPU {spread([f['cpu'] for f in results], ' %', 2)} of one core, "
                  f"{spread([f['wakeups'] for f in results], '', 1)} wake-ups/s; "
                  f"load {spread([f['load'] for f in results], '', 1)}")
    return 0


def summarise(args, screen, kinds, results):
    names = {"1x": "640x480", "2x": "1280x960", "fullscreen": f"fullscreen {screen[0]}x{screen[1]}"}

    def load(kind):
        return spread([f["load"] for f in results[kind]], "", 1)
    print(f"medians of {args.rounds} interleaved rounds (range), with the one-minute load average:")
    for kind in kinds:
        print(f"first cascade, {names[kind]}: CPU {spread([f['cpu'] for f in results[kind]], ' %', 2)} "
              f"of one core; load {load(kind)}")
    every = [f for kind in kinds for f in results[kind]]
    for kind in kinds:
        print(f"wake-ups a second while animating, {names[kind]}: "
              f"{spread([f['wakeups'] for f in results[kind]], '', 1)}; ticks a second "
              f"{spread([f['ticks'] for f in results[kind]], '', 1)}; load {load(kind)}")
    for kind in kinds:
        print(f"resident memory, {names[kind]}: VmRSS {spread([f['rss'] for f in results[kind]], ' MB', 1)}, "
              f"peak VmHWM {spread([f['peak'] for f in results[kind]], ' MB', 1)}; load {load(kind)}")
    print(f"exec to first frame (every start, at 640x480): "
          f"{spread([f['startup'] for f in every], ' ms', 1)}; "
          f"load {spread([f['load'] for f in every], '', 1)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "tolvane"))
    parser.add_argument("--rest", type=float, default=20.0)
    parser.add_argument("--cascade", type=float, default=8.0)
    parser.add_argument("--hovers", type=int, default=5,
                        help="hover delays measured: one after the long rest, the rest after 3 s")
    parser.add_argument("--flood", type=int, default=20000,
                        help="pointer moves sent at once after the cascade (0: none)")
    parser.add_argument("--scales", default="1", help="window scales for the rest and the cascade, e.g. 1,2,3")
    parser.add_argument("--fullscreen", default="",
                        help="also in fullscreen on a screen of this size, e.g. 1920x1080")
    parser.add_argument("--table", action="store_true",
                        help="the comparison table's figures: see the description above")
    parser.add_argument("--rounds", type=int, default=5, help="with --table: interleaved rounds")
    parser.add_argument("--against", default="",
                        help="with --table: other builds of the game, comma-separated, measured in the same rounds")
    parser.add_argument("--screen", default="1920x1200", help="with --table: the screen's size")
    parser.add_argument("--record", choices=("perf", "strace"), default="",
                        help="with --table: record the cascades with perf or strace")
    parser.add_argument("--record-to", default="measure-records",
                        help="with --record: the folder for the records")
    parser.add_argument("--smaps", default="",
                        help="with --table: keep /proc/PID/smaps of each measured game in this folder")
    parser.add_argument("--floor", nargs="?", const=os.path.join(ROOT, "build", "tolvane-floor"), default="",
                        help="with --table: measure the floor's stand-ins (tools/floor/) in the same rounds")
    parser.add_argument("--floor-put", type=int, default=92,
                        help="with --floor: the side of the put's square at 1x, in pixels")
    args = parser.parse_args()
    if args.table:
        return table(args)
    runs = [("window", int(s)) for s in args.scales.split(",") if s]
    if args.fullscreen:
        runs.append(("fullscreen", tuple(int(v) for v in args.fullscreen.lower().split("x"))))
    sheets = sorted(glob.glob(os.path.join(ROOT, "resources", "tile*.pdn")))
    status = []
    for index, (kind, size) in enumerate(runs):
        first = index == 0
        if kind == "window":
            scale = size
            screen = (max(1600, 640 * scale + 64), max(1200, 480 * scale + 64))
            label = f"{640 * scale}x{480 * scale}"

            def place(cell, scale=scale):
                return cell_centre(cell, scale) if cell is not None else (600 * scale, 460 * scale)
        else:
            screen = size
            place, scale = fullscreen_place(*size)
            label = f"{size[0]}x{size[1]} fullscreen ({scale:g}x)"
        server, display = start_xvfb(*screen)
        wm = None
        pointer = None
        try:
            pointer = Pointer(display)
            pointer.move(screen[0] - 100, screen[1] - 100)
            if kind == "fullscreen":
                wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=display),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(1.0)
            game = Game(args.game, display, sheets)
            try:
                if kind == "window":
                    got = game.resize(640 * scale, 480 * scale)
                    if got != (640 * scale, 480 * scale):
                        print(f"{label}: the window is {got[0]}x{got[1]}, not resized")
                if kind == "fullscreen":
                    run(game.env, "xdotool", "key", "F11")
                    time.sleep(1.0)
                    got = game.size()
                    if got != tuple(screen):
                        print(f"{label}: the window is {got[0]}x{got[1]}, not fullscreen")
                time.sleep(2.0)
                pointer.move(*place(None))
                time.sleep(1.0)
                rest = Sample(game.proc.pid)
                time.sleep(args.rest)
                rest.end()
                rest.threads = threads(game.proc.pid)
                if first:
                    moves = []
                    for i in range(args.hovers):
                        if i > 0:
                            # Off the board, then a shorter rest.
                            pointer.move(*place(None))
                            time.sleep(3.0)
                        moves.append(pointer.move(*place((13, 14)[i % 2])))
                        time.sleep(0.3)
                    pointer.move(*place(None))
                    time.sleep(1.0)
                    if args.flood > 0:
                        points = [place(cell) for cell in (13, 14)]
                        flood_start, flood_end = pointer.flood(args.flood, points)
                        time.sleep(3.0)
                        flood_kb = status_kb(game.proc.pid, "VmHWM")
                        pointer.move(*place(None))
                        time.sleep(1.0)
                move = cascade(game, pointer, place, args.cascade)
                resident_kb = status_kb(game.proc.pid, "VmHWM")
                status.append(game.quit())
                # The log is complete once the game has ended.
                ticks = game.ticks()
                print(f"at rest, {args.rest:g} s, {label}: CPU {rest.share:.3%} of one core, "
                      f"{rest.wakeups:.2f} wake-ups/s ({rest.threads} threads); "
                      f"{spacing(ticks, rest.start, rest.stop)}")
                if first:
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
                      f"{spacing(ticks, move.start, move.stop)}; peak resident set "
                      f"{resident_kb / 1024:.1f} MB")
            finally:
                game.close()
        finally:
            if pointer is not None:
                pointer.close()
            if wm is not None:
                wm.terminate()
                wm.wait(timeout=10)
            server.terminate()
            server.wait(timeout=10)
    print(f"exit status {', '.join(str(s) for s in status)}")
    return 0 if status and all(s == 0 for s in status) else 1


if __name__ == "__main__":
    sys.exit(main())

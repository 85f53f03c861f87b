#!/usr/bin/env python3
"""Measures the real game on a Wayland compositor, drawn natively and through
XWayland: the processor cost of the first cascade on each.

Starts headless sway (tests/e2e/sway.py) at each output scale asked for, and
in it the game with SDL_VIDEODRIVER=wayland and then =x11 (XWayland), in
--rounds interleaved rounds. Each run: the window appears, the pointer rests
off the board for 2 s, then the share of one core used during --rest seconds
at rest, then cells 10 and 11 are clicked and the share during the first
--cascade seconds of the cascade. Shares are of the game's threads, and of
the compositor's (sway, and XWayland where it draws), from
/proc/PID/task/*/schedstat over wall time, as tools/measure-window.py reads
them, and the game's wake-ups (context switches) a second over the
cascade. Prints each run and the medians, the peak resident memory, the
OpenGL libraries mapped into the game and the load average.

    tools/measure-wayland.py [--game build/tolvane] [--input build/tolvane-wl-input]
                             [--scales 1,2] [--rounds 3] [--rest 5] [--cascade 8]
                             [--against OTHER_GAME]

--against runs another build of the game natively too, in the same rounds
(named "against" in the output), to compare a change before and after.
"""

import argparse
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
from sway import Sway  # noqa: E402


def load_tool(name):
    path = os.path.join(ROOT, "tools", name)
    found = importlib.util.spec_from_file_location(name.replace("-", "_").removesuffix(".py"), path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


measure = load_tool("measure-window.py")
MENU_BAR, BOARD_X, BOARD_Y = measure.MENU_BAR, measure.BOARD_X, measure.BOARD_Y


def pids_named(name):
    found = []
    for path in glob.glob("/proc/[0-9]*/comm"):
        try:
            with open(path) as f:
                if f.read().strip() == name:
                    found.append(int(path.split("/")[2]))
        except OSError:
            pass
    return found


class Shares:
    """Processor shares of the game and of the compositor's processes over a
    stretch of wall time."""

    def __init__(self, pids):
        self.pids = pids
        self.start = measure.now_s()
        self.cpu0 = {name: sum(measure.run_ns(p) for p in ps) for name, ps in pids.items()}
        self.switches0 = measure.switches(pids["game"][0])

    def end(self):
        """The shares by process name, and the game's wake-ups (its threads'
        context switches) a second."""
        wall = measure.now_s() - self.start
        self.wakeups = (measure.switches(self.pids["game"][0]) - self.switches0) / wall
        return {name: (sum(measure.run_ns(p) for p in ps) - self.cpu0[name]) / 1e9 / wall
                for name, ps in self.pids.items()}


def cell_centre(origin, cell):
    x = BOARD_X + 64 * (cell % 9) + 32
    y = MENU_BAR + BOARD_Y + 64 * (cell // 9) + 32
    return origin[0] + x, origin[1] + y


def one_run(sway, game, work, driver, rest, cascade):
    config = tempfile.mkdtemp(prefix="config-", dir=work)
    # Settings and a kept game of this run alone: every run starts the same.
    env = sway.client_env(SDL_VIDEODRIVER=driver, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(config, "data"))
    if driver == "x11":
        env["DISPLAY"] = sway.xdisplay()
    before = set(pids_named("Xwayland"))
    proc = subprocess.Popen([game], cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        node = sway.wait_window("Tolvane~", proc)
        x, y, width, height = sway.content(node)
        off_board = (x + 600, y + MENU_BAR + 450)
        sway.move(*off_board)
        time.sleep(2.0)
        pids = {"game": [proc.pid], "sway": [sway.proc.pid]}
        xwayland = sorted(set(pids_named("Xwayland")) | before)
        if xwayland:
            pids["Xwayland"] = xwayland
        at_rest = Shares(pids)
        time.sleep(rest)
        at_rest = at_rest.end()
        for cell in (10, 11):
            sway.move(*cell_centre((x, y), cell))
            sway.click()
            time.sleep(0.3)
        sway.move(*off_board)
        shares = Shares(pids)
        time.sleep(cascade)
        moving = shares.end()
        maps = open(f"/proc/{proc.pid}/maps").read()
        gl = sorted({line.split()[-1].rsplit("/", 1)[-1] for line in maps.splitlines()
                     if any(n in line for n in ("libGL", "libEGL", "dri/", "libLLVM"))})
        resident = measure.status_kb(proc.pid, "VmHWM") / 1024
        sway.key("Escape")
        status = proc.wait(timeout=5)
        return {"size": (width, height), "rest": at_rest, "cascade": moving, "resident": resident,
                "status": status, "wakeups": shares.wakeups, "gl": gl, "load": measure.load_average()}
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=10)


def shares_text(shares):
    return ", ".join(f"{name} {share:.2%}" for name, share in shares.items())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "tolvane"))
    parser.add_argument("--input", default=os.path.join(ROOT, "build", "tolvane-wl-input"))
    parser.add_argument("--scales", default="1,2")
    parser.add_argument("--drivers", default="wayland,x11")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--rest", type=float, default=5.0)
    parser.add_argument("--cascade", type=float, default=8.0)
    parser.add_argument("--against")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    # What each run is: a name, the build and the driver.
    kinds = [(driver, game, driver) for driver in args.drivers.split(",")]
    if args.against:
        kinds.insert(0, ("against", os.path.abspath(args.against), "wayland"))
    work = tempfile.mkdtemp(prefix="tolvane-measure-wayland-")
    for path in glob.glob(os.path.join(ROOT, "resources", "tile*.pdn")) + \
            glob.glob(os.path.join(ROOT, "resources", "icon*.png")):
        shutil.copy(path, work)
    statuses = []
    try:
        for scale in (float(s) for s in args.scales.split(",") if s):
            results = {name: [] for name, _, _ in kinds}
            with Sway(os.path.abspath(args.input), scale=scale) as sway:
                for round_number in range(args.rounds):
                    for driver, build, how in kinds:
                        got = one_run(sway, build, work, how, args.rest, args.cascade)
                        statuses.append(got["status"])
                        results[driver].append(got)
                        print(f"scale {scale:g}, {driver}, round {round_number + 1}: window "
                              f"{got['size'][0]}x{got['size'][1]}; at rest {shares_text(got['rest'])}; "
                              f"cascade {shares_text(got['cascade'])}, the game's wake-ups "
                              f"{got['wakeups']:.1f} a second; peak resident {got['resident']:.1f} MB; "
                              f"OpenGL loaded: {', '.join(got['gl']) or 'none'}; load {got['load']:.1f}",
                              flush=True)
            for driver, runs in results.items():
                def median(kind, name):
                    values = [r[kind].get(name, 0.0) for r in runs]
                    return statistics.median(values)
                names = sorted({name for r in runs for name in r["cascade"]})
                rest = ", ".join(f"{n} {median('rest', n):.2%}" for n in names)
                moving = ", ".join(f"{n} {median('cascade', n):.2%}" for n in names)
                total = sum(median("cascade", n) for n in names)
                resident = statistics.median(r["resident"] for r in runs)
                wakeups = statistics.median(r["wakeups"] for r in runs)
                print(f"medians, output scale {scale:g}, {driver}: first {args.cascade:g} s of the cascade "
                      f"{moving} (together {total:.2%}), the game's wake-ups {wakeups:.1f} a second; "
                      f"at rest {rest}; peak resident {resident:.1f} MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"exit status {', '.join(str(s) for s in statuses)}")
    return 0 if statuses and all(s == 0 for s in statuses) else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Measures the real game in its own Xvfb: processor use and tick spacing.

Runs build/tolvane (or --game) in a temporary folder holding the tile sheet,
with TOLVANE_TICK_LOG set, and reports for 10 s of a board at rest, then for
10 s of the long cascade that clicking cells 10 and 11 starts: CPU seconds
over wall seconds from /proc/PID/stat, and the median, 99th percentile and
largest spacing of the game's own tick timestamps, and how many frames it
presented (an unchanged frame is not presented again).

    tools/measure-window.py [--game build/tolvane] [--seconds 10]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from window_play import run  # noqa: E402
from xserver import start_xvfb  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; the split starts at the 3rd.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def sample(pid, seconds):
    cpu0, wall0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    cpu1, wall1 = cpu_seconds(pid), time.monotonic()
    return (cpu1 - cpu0) / (wall1 - wall0), time.clock_gettime(time.CLOCK_MONOTONIC)


def spacing(ticks, start_s, end_s):
    """Tick spacing from the game's clock readings, and the frames presented,
    over the ticks logged between two instants of the monotonic clock."""
    chosen = [t for t in ticks if start_s * 1e6 <= t[1] <= end_s * 1e6]
    gaps = sorted(b[0] - a[0] for a, b in zip(chosen, chosen[1:]))
    if not gaps:
        return "no ticks"
    median = gaps[len(gaps) // 2]
    p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]
    presents = chosen[-1][2] - chosen[0][2]
    return (f"{len(chosen)} ticks, spacing median {median} ms, 99th percentile {p99} ms, "
            f"largest {gaps[-1]} ms; {presents} frames presented")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "tolvane"))
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tolvane-measure-")
    shutil.copy(os.path.join(ROOT, "resources", "tile.pdn"), work)
    log_path = os.path.join(work, "ticks.txt")
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, TOLVANE_TICK_LOG=log_path)
    game = None
    try:
        run(env, "xdotool", "mousemove", "1000", "740")
        game = subprocess.Popen([os.path.abspath(args.game)], cwd=work, env=env,
                                stdin=subprocess.DEVNULL)
        run(env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        time.sleep(2.0)
        # The tick log's second column is CLOCK_MONOTONIC in microseconds.
        rest_start = time.clock_gettime(time.CLOCK_MONOTONIC)
        rest_cpu, rest_end = sample(game.pid, args.seconds)

        for cell in (10, 11):
            run(env, "xdotool", "mousemove", str(64 + 64 * (cell % 9)), str(20 + 80 + 64 * (cell // 9)),
                "click", "1")
            time.sleep(0.3)
        run(env, "xdotool", "mousemove", "600", "460")
        move_start = time.clock_gettime(time.CLOCK_MONOTONIC)
        move_cpu, move_end = sample(game.pid, args.seconds)

        run(env, "xdotool", "key", "Escape")
        status = game.wait(timeout=5)
        with open(log_path) as f:
            ticks = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
        print(f"at rest, {args.seconds:g} s: CPU {rest_cpu:.2%} of one core; "
              f"{spacing(ticks, rest_start, rest_end)}")
        print(f"during the cascade, {args.seconds:g} s: CPU {move_cpu:.2%} of one core; "
              f"{spacing(ticks, move_start, move_end)}")
        print(f"exit status {status}")
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait(timeout=10)
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

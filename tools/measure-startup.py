#!/usr/bin/env python3
"""Measures the real game's start-up in its own Xvfb: the time from exec to
the first presented frame, and the resident set.

Each run starts build/tolvane (or --game) in a temporary folder holding the
tile sheet, with TOLVANE_TICK_LOG set. The first tick presents the first
frame and then logs the monotonic clock in microseconds, the same clock this
script reads just before the exec. After the first frame the script waits a
second at rest and reads VmRSS and VmHWM (the peak) from /proc/PID/status.

    tools/measure-startup.py [--game build/tolvane] [--runs 20]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from xserver import XServer  # noqa: E402


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def one_run(x, game, sheet):
    folder = tempfile.mkdtemp(prefix="tolvane-startup-")
    try:
        shutil.copy(sheet, os.path.join(folder, "tile.pdn"))
        log = os.path.join(folder, "ticks.log")
        env = x.env(TOLVANE_TICK_LOG=log)
        start_us = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
        proc = subprocess.Popen([game], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + 20
            first = None
            while first is None and time.monotonic() < deadline:
                if proc.poll() is not None:
                    raise RuntimeError(f"the game ended: {proc.stderr.read().decode()}")
                # The log is written through stdio; poll until the first line lands.
                if os.path.exists(log):
                    with open(log) as f:
                        line = f.readline()
                    if line.endswith("\n"):
                        first = int(line.split()[1])
                time.sleep(0.005)
            if first is None:
                raise RuntimeError("no tick within 20 s")
            time.sleep(1.0)
            rss, peak = status_kb(proc.pid, "VmRSS"), status_kb(proc.pid, "VmHWM")
            return (first - start_us) / 1000.0, rss / 1024.0, peak / 1024.0
        finally:
            proc.kill()
            proc.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "tolvane"))
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    sheet = os.path.join(ROOT, "resources", "tile.pdn")
    results = []
    with XServer() as x:
        for _ in range(args.runs):
            results.append(one_run(x, args.game, sheet))
    startup = sorted(r[0] for r in results)
    rss = [r[1] for r in results]
    peak = [r[2] for r in results]
    print(f"runs: {len(results)}")
    print(f"exec to first presented frame: median {statistics.median(startup):.1f} ms, "
          f"largest {startup[-1]:.1f} ms")
    print(f"resident set 1 s after: median {statistics.median(rss):.1f} MB, largest {max(rss):.1f} MB; "
          f"peak (VmHWM) largest {max(peak):.1f} MB")


if __name__ == "__main__":
    main()

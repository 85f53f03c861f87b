#!/usr/bin/env python3
"""Runs one scripted session in tolvane-sim.exe under Wine and in the Linux tolvane-sim: the same dump bytes and frame pixels.

The session clicks cells 10 and 11, plays the move out with its cascades,
dumps the state and writes the frame. The dump (standard output) must be
byte for byte the same, and every pixel of the two frames equal (the PNG
files' bytes may differ: the two libpng builds compress differently).

Python's standard library and PIL, besides Wine.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import Failure, read_png  # noqa: E402

SESSION = ["move 600 440", "tick", "click 10", "tick", "click 11", "move 600 440", "settle", "tick 3", "dump"]


def run_sim(command, folder, name, timeout):
    script = os.path.join(folder, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(SESSION + [f"frame {name}.png"]) + "\n")
    result = subprocess.run(command + [script], cwd=folder, capture_output=True, timeout=timeout,
                            stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        raise Failure(f"{name} sim failed ({result.returncode}): {result.stderr.decode(errors='replace').strip()}")
    return result.stdout, read_png(os.path.join(folder, name + ".png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim-exe", required=True)
    parser.add_argument("--runner", required=True, help="the Wine runner, tests/wine/run.sh")
    parser.add_argument("--sim", required=True, help="the Linux tolvane-sim")
    args = parser.parse_args()
    for name in ("sim_exe", "runner", "sim"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    folder = tempfile.mkdtemp(prefix=f"tolvane-wine-sim-{os.getpid()}-")
    try:
        linux_dump, linux_frame = run_sim([args.sim], folder, "linux", 120)
        windows_dump, windows_frame = run_sim([args.runner, args.sim_exe], folder, "windows", 120)
        if not linux_dump.startswith(b"{\"tick\":"):
            raise Failure(f"the Linux sim dumped {linux_dump[:80]!r}")
        if windows_dump != linux_dump:
            raise Failure(f"the dumps differ: Windows {windows_dump[:200]!r}, Linux {linux_dump[:200]!r}")
        print(f"dump: the same {len(linux_dump)} bytes", flush=True)
        if windows_frame[:2] != linux_frame[:2]:
            raise Failure(f"frames of {windows_frame[:2]} and {linux_frame[:2]} pixels")
        width, height, a = windows_frame
        b = linux_frame[2]
        differing = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        print(f"frame {width}x{height}: {differing} pixels differ", flush=True)
        if differing:
            raise Failure(f"{differing} of the frame's pixels differ")
    except (Failure, OSError, subprocess.TimeoutExpired) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("windows sim under wine: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

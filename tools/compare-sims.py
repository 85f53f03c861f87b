#!/usr/bin/env python3
"""Runs the same random scripted sessions through two tolvane-sim builds and
compares what they print and draw, byte for byte.

For a change that must leave behaviour alone (a layout change, a rename):
the sessions are made from a fixed seed (clicks on neighbouring and far
cells, pointer moves, ticks, settles, fast-forward, new games), each run at
every scale asked for by both sims in the resources folder, and every dump
line and every frame file must be the same bytes. Uses only commands both
builds know (no options, hint, save or load), so an older build can be the
one compared against.

Usage: compare-sims.py --sim A --against B [--sessions 60] [--scales 1,2]
                       [--seed N] [--resources DIR] [--keep DIR]
"""

import argparse
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def neighbour(rng, cell):
    row, column = divmod(cell, 9)
    steps = [(dr, dc) for dr, dc in ((0, 1), (0, -1), (1, 0), (-1, 0))
             if 0 <= row + dr < 6 and 0 <= column + dc < 9]
    dr, dc = rng.choice(steps)
    return (row + dr) * 9 + column + dc


def session(rng, frames):
    """One session's lines; frame commands name files in frames."""
    lines = []
    shots = 0

    def frame():
        nonlocal shots
        lines.append(f"frame {os.path.join(frames, f'{shots:03d}.png')}")
        shots += 1

    if rng.random() < 0.3:
        lines.append(f"new {rng.randint(1, 5000)}")
    lines += ["tick", "dump"]
    frame()
    for _ in range(rng.randint(3, 12)):
        roll = rng.random()
        if roll < 0.55:
            cell = rng.randrange(54)
            lines += [f"click {cell}", f"tick {rng.randint(1, 3)}"]
            other = neighbour(rng, cell) if rng.random() < 0.8 else rng.randrange(54)
            lines.append(f"click {other}")
            if rng.random() < 0.5:
                lines.append(f"move {rng.randrange(-20, 660)} {rng.randrange(-20, 480)}")
            lines.append(f"tick {rng.randint(1, 40)}")
            frame()
            if rng.random() < 0.6:
                lines.append("settle")
        elif roll < 0.7:
            lines.append(f"move {rng.randrange(0, 640)} {rng.randrange(0, 460)}")
            lines.append("tick")
        elif roll < 0.8:
            lines.append("release")
            lines.append("tick")
        elif roll < 0.9:
            lines.append(f"fast {rng.choice(['on', 'off'])}")
            lines.append(f"tick {rng.randint(1, 10)}")
        else:
            lines.append(f"tick {rng.randint(1, 120)}")
        lines.append("dump")
        if rng.random() < 0.4:
            frame()
    lines += ["settle", "tick", "dump"]
    frame()
    return lines


def run(sim, script, scale, resources):
    result = subprocess.run([sim, "--scale", str(scale), script], cwd=resources, capture_output=True,
                            timeout=600)
    return result.returncode, result.stdout, result.stderr


def digest(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = hashlib.sha256(f.read()).hexdigest()
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True, help="the tolvane-sim under test")
    parser.add_argument("--against", required=True, help="the tolvane-sim it must match")
    parser.add_argument("--sessions", type=int, default=60)
    parser.add_argument("--scales", default="1,2")
    parser.add_argument("--seed", type=int, default=20270103)
    parser.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    parser.add_argument("--keep", help="a folder to keep the scripts in")
    args = parser.parse_args()
    sims = [os.path.abspath(args.sim), os.path.abspath(args.against)]
    scales = [int(s) for s in args.scales.split(",")]
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="compare-sims-")
    differ = 0
    runs = frames = dumps = 0
    try:
        for number in range(args.sessions):
            lines_by_sim = []
            template = session(rng, "@FRAMES@")
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, f"session-{number:02d}.txt"), "w") as f:
                    f.write("\n".join(template) + "\n")
            for scale in scales:
                results = []
                for which, sim in enumerate(sims):
                    folder = os.path.join(work, f"{number}-{scale}-{which}")
                    os.makedirs(folder)
                    script = os.path.join(work, f"{number}-{scale}-{which}.txt")
                    with open(script, "w") as f:
                        f.write("\n".join(template).replace("@FRAMES@", folder) + "\n")
                    status, out, err = run(sim, script, scale, args.resources)
                    results.append((status, out.replace(folder.encode(), b"@"),
                                    err.replace(folder.encode(), b"@"), digest(folder)))
                    runs += 1
                a, b = results
                if a != b:
                    differ += 1
                    print(f"session {number} at {scale}x differs: status {a[0]} and {b[0]}, "
                          f"output {'same' if a[1] == b[1] else 'different'}, frames "
                          f"{'same' if a[3] == b[3] else 'different'}")
                frames += len(a[3])
                dumps += a[1].count(b"\n")
                lines_by_sim.append(a)
                for which in range(2):
                    shutil.rmtree(os.path.join(work, f"{number}-{scale}-{which}"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    summary = (f"{args.sessions} sessions at {'x, '.join(map(str, scales))}x: {runs} runs, "
               f"{dumps} dump lines and {frames} frames each side")
    if differ:
        print(f"compare sims: {summary}; {differ} session runs differ")
        return 1
    print(f"compare sims: {summary}; all byte-identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())

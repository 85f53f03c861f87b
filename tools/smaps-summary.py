#!/usr/bin/env python3
"""Splits a copy of /proc/PID/smaps (from measure-window.py --table --smaps)
by what each mapping holds: the resident KiB of the shared libraries (file
mappings, by file), the shared memory (the window's picture buffer), the
heap, and every other anonymous mapping by size, largest first.

    tools/smaps-summary.py FILE.smaps [FILE.smaps ...]
"""

import collections
import sys


def mappings(path):
    """(name, size KiB, Rss KiB) of every mapping in the file."""
    found = []
    name, size, rss = None, 0, 0
    with open(path) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if "-" in fields[0] and not fields[0].endswith(":"):
                if name is not None:
                    found.append((name, size, rss))
                name = fields[5] if len(fields) > 5 else "[anon]"
                if fields[5:] and fields[-1] == "(deleted)":
                    name = " ".join(fields[5:])
                size, rss = 0, 0
            elif fields[0] == "Size:":
                size = int(fields[1])
            elif fields[0] == "Rss:":
                rss = int(fields[1])
    if name is not None:
        found.append((name, size, rss))
    return found


def summary(path):
    by_file = collections.Counter()
    anonymous = []
    total = 0
    for name, size, rss in mappings(path):
        total += rss
        if name.startswith("/") and "SYSV" not in name and "(deleted)" not in name:
            by_file[name] += rss
        elif rss > 0:
            anonymous.append((rss, size, name))
    print(f"{path}: {total / 1024:.1f} MiB resident")
    files = sum(by_file.values())
    print(f"  {files / 1024:6.1f} MiB files (the libraries), largest:")
    for name, rss in by_file.most_common(8):
        print(f"    {rss / 1024:6.2f} {name}")
    print(f"  {sum(a[0] for a in anonymous) / 1024:6.1f} MiB anonymous and shared, largest:")
    for rss, size, name in sorted(anonymous, reverse=True)[:14]:
        print(f"    {rss / 1024:6.2f} of {size / 1024:6.2f} {name}")
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for path in sys.argv[1:]:
        summary(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())

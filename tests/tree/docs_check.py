#!/usr/bin/env python3
"""The README and the pages in docs/ point only at what exists: every
relative link and image names a file of the tree (and a heading of it,
after a #), and every source path they name in backquotes (tools/...,
tests/..., app/... and the other top folders) is there. The history of the
figures, which names files where they lay then, is left out of that last
check. With --sim, the README's screenshot must also be what
tools/make-screenshot.sh draws now, so a change to the art or the drawing
cannot leave it stale.

Usage: docs_check.py --root SOURCE_DIR [--sim TOLVANE_SIM]
       docs_check.py --self-test"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

LINK = re.compile(r"(!?)\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
CODE_SPAN = re.compile(r"`([^`\n]+)`")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
SOURCE_PATH = re.compile(r"^(app|board|platform|render|tools|tests|cmake|resources|docs)/[A-Za-z0-9_./@+-]*$")
# Pages whose backquoted paths are those of an earlier tree.
PATHS_OF_THEIR_TIME = {os.path.join("docs", "performance-history.md")}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Per channel, as the reference frames allow: rounding in another build of
# the libraries, far below what changed art or drawing gives.
TOLERANCE = 12


def pages(root):
    """The README and every Markdown page under docs/, relative to root."""
    found = ["README.md"] if os.path.isfile(os.path.join(root, "README.md")) else []
    for folder, _, files in os.walk(os.path.join(root, "docs")):
        for name in sorted(files):
            if name.endswith(".md"):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def prose_lines(text):
    """The page's lines outside fenced code blocks, with their numbers."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def slug(heading):
    """The anchor a Markdown renderer gives a heading (GitHub's rule):
    lower case, punctuation dropped, spaces to hyphens."""
    text = CODE_SPAN.sub(lambda m: m.group(1), heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text).strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    result = set()
    with open(path, encoding="utf-8") as f:
        for _, line in prose_lines(f.read()):
            m = HEADING.match(line)
            if not m:
                continue
            base = slug(m.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            result.add(base if count == 0 else f"{base}-{count}")
    return result


def check(root):
    """Every fault found, as 'page:line: what'; and the counts checked."""
    faults = []
    counts = {"links": 0, "images": 0, "paths": 0}
    listed = pages(root)
    for page in listed:
        with open(os.path.join(root, page), encoding="utf-8") as f:
            text = f.read()
        here = os.path.dirname(page)
        for number, line in prose_lines(text):
            where = f"{page}:{number}"
            for m in CODE_SPAN.finditer(line):
                token = m.group(1).rstrip(".,;:")
                if page in PATHS_OF_THEIR_TIME or not SOURCE_PATH.match(token):
                    continue
                counts["paths"] += 1
                if not os.path.exists(os.path.join(root, token)):
                    faults.append(f"{where}: `{token}` names no file of the tree")
            for m in LINK.finditer(CODE_SPAN.sub("", line)):
                image, target = m.group(1) == "!", m.group(2)
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue  # a URL, or mailto:
                counts["images" if image else "links"] += 1
                name, _, fragment = target.partition("#")
                path = os.path.normpath(os.path.join(root, here, name)) if name else os.path.join(root, page)
                if not os.path.exists(path):
                    faults.append(f"{where}: {'image' if image else 'link'} {target} names no file")
                    continue
                if image:
                    with open(path, "rb") as f:
                        if name.endswith(".png") and f.read(8) != PNG_SIGNATURE:
                            faults.append(f"{where}: image {target} is not a PNG")
                if fragment and path.endswith(".md") and fragment not in anchors(path):
                    faults.append(f"{where}: link {target}: no heading #{fragment} in {os.path.relpath(path, root)}")
    return faults, counts, len(listed)


def screenshot_faults(root, sim):
    """Draws the screenshot afresh and compares it with the one kept."""
    from PIL import Image, ImageChops

    kept_path = os.path.join(root, "docs", "screenshot.png")
    with tempfile.TemporaryDirectory() as scratch:
        fresh_path = os.path.join(scratch, "screenshot.png")
        run = subprocess.run(["bash", os.path.join(root, "tools", "make-screenshot.sh"), fresh_path],
                             env=dict(os.environ, TOLVANE_SIM=os.path.abspath(sim)), capture_output=True, text=True)
        if run.returncode != 0:
            return [f"tools/make-screenshot.sh failed with status {run.returncode}: {run.stderr.strip()}"]
        if not os.path.exists(kept_path):
            return ["docs/screenshot.png is missing: run tools/make-screenshot.sh"]
        kept = Image.open(kept_path).convert("RGBA")
        fresh = Image.open(fresh_path).convert("RGBA")
        if kept.size != fresh.size:
            return [f"docs/screenshot.png is {kept.size[0]}x{kept.size[1]}, the sim draws "
                    f"{fresh.size[0]}x{fresh.size[1]}: run tools/make-screenshot.sh"]
        worst = max(high for _, high in ImageChops.difference(kept, fresh).getextrema())
        if worst > TOLERANCE:
            return [f"docs/screenshot.png differs from what the sim draws now by up to {worst} a channel: "
                    "run tools/make-screenshot.sh and look at it"]
    return []


def self_test():
    """Each kind of fault in a small tree is found, and nothing else."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        os.makedirs(os.path.join(root, "tools"))
        open(os.path.join(root, "tools", "real.sh"), "w").close()
        with open(os.path.join(root, "docs", "shot.png"), "wb") as f:
            f.write(PNG_SIGNATURE)
        with open(os.path.join(root, "docs", "fake.png"), "w") as f:
            f.write("text")
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write("# Top\n\n![a shot](docs/shot.png) and ![a fake](docs/fake.png)\n"
                    "[good](docs/page.md#the-data-folders), [also](docs/page.md#files-and-more)\n"
                    "[gone](docs/gone.md) ![gone too](docs/gone.png) [bad anchor](docs/page.md#nowhere)\n"
                    "[here](#top) [web](https://example.org/x) `[not a link](docs/gone.md)`\n"
                    "`tools/real.sh` `tools/moved.py` `build/e2e-window/` `~/.config/tolvane`\n"
                    "```\n[in a block](docs/gone-in-block.md) `tools/in-block.py`\n```\n")
        with open(os.path.join(root, "docs", "page.md"), "w") as f:
            f.write("# The data folders\n\n## Files, and `more`\n\n[back](../README.md#top)\n")
        with open(os.path.join(root, "docs", "performance-history.md"), "w") as f:
            f.write("# Old\n\n`tools/old-path.py` [but links](missing.md)\n")
        faults, counts, listed = check(root)
        expected = [
            "README.md:3: image docs/fake.png is not a PNG",
            "README.md:5: link docs/gone.md names no file",
            "README.md:5: image docs/gone.png names no file",
            "README.md:5: link docs/page.md#nowhere: no heading #nowhere in docs/page.md",
            "README.md:7: `tools/moved.py` names no file of the tree",
            "docs/performance-history.md:3: link missing.md names no file",
        ]
        if sorted(faults) != sorted(expected) or listed != 3:
            print("docs check self-test: expected\n  " + "\n  ".join(expected) + "\nfound\n  " + "\n  ".join(faults))
            return 1
        if counts != {"links": 7, "images": 3, "paths": 2}:
            print(f"docs check self-test: counted {counts}")
            return 1
    print("docs check self-test: passed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root")
    parser.add_argument("--sim")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.root:
        parser.error("--root is needed")
    faults, counts, listed = check(args.root)
    if args.sim:
        faults += screenshot_faults(args.root, args.sim)
    for fault in faults:
        print(fault)
    if faults:
        print(f"docs check: {len(faults)} faults")
        return 1
    print(f"docs check: {counts['links']} links, {counts['images']} images and {counts['paths']} source paths "
          f"in {listed} pages{', the screenshot current' if args.sim else ''}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

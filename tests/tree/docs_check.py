#!/usr/bin/env python3
"""The README and the pages in docs/ point only at what exists: every
relative link and image names a file of the tree (and a heading of it,
after a #), every page of docs/ is linked from the README, and every
source path they name in backquotes (tools/..., tests/..., app/... and the
other top folders) is there. The history of the figures, which names
files where they lay then, is left out of that last check. With --sim,
the README's screenshot must also be what tools/make-screenshot.sh draws
now, so a change to the art or the drawing cannot leave it stale, and the
sim's commands must be those its page lists. With --game, the keys and
the options must be the same in the README's tables, docs/playing.md's,
the man page and the game's --help, so that a key added to one is added
to all.

Usage: docs_check.py --root SOURCE_DIR [--sim TOLVANE_SIM] [--game TOLVANE]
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
    faults += unlisted(root, listed)
    return faults, counts, len(listed)


def unlisted(root, listed):
    """Every page of docs/ is reachable from the README's links."""
    if "README.md" not in listed:
        return []
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        text = CODE_SPAN.sub("", f.read())
    linked = {os.path.normpath(m.group(2).partition("#")[0]) for m in LINK.finditer(text)}
    return [f"README.md: no link to {page}" for page in listed if page != "README.md" and page not in linked]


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


# Keys as the pages write them: F-keys, Ctrl+ and Alt+ chords, the named
# keys, a key of one letter or digit standing alone in a key column.
CHORD = re.compile(r"\b(?:Ctrl|Alt)\+(?:Enter|[A-Za-z0-9])\b|\bF[0-9]{1,2}\b")
NAMED = re.compile(r"\b(Escape|Space|Return|Shift)\b")
OPTION = re.compile(r"(?<![\w-])--[a-z][a-z-]*")


LETTER = re.compile(r"(?<![\w+])([A-Z])(?=:|,| or |$)", re.M)


def keys_in(text):
    keys = set(CHORD.findall(text))
    rest = CHORD.sub(" ", text)
    keys.update(NAMED.findall(rest))
    keys.update(LETTER.findall(rest))
    return keys


def table_column(text, heading_word):
    """The first cells of the Markdown tables whose first header cell is
    heading_word."""
    cells, inside = [], False
    for line in text.split("\n"):
        if not line.startswith("|"):
            inside = False
            continue
        first = line.strip("|").split("|")[0].strip()
        if not inside and first == heading_word:
            inside = True
        elif inside and not set(first) <= set("-: "):
            cells.append(first)
    return cells


def man_keys(text):
    """The key lines of the man page's KEYS section: the line after each .TP."""
    section = text.split("\n.SH KEYS", 1)[-1].split("\n.SH ", 1)[0].split("\n")
    return [section[i + 1] for i, line in enumerate(section[:-1]) if line.strip() == ".TP"]


def help_section(text, name):
    """The lines of the --help text's section that starts with 'name:'."""
    lines, inside = [], False
    for line in text.split("\n"):
        if line.strip() == name + ":":
            inside = True
        elif inside and (not line.strip() or not line.startswith(" ")):
            break
        elif inside:
            lines.append(line)
    return lines


def agreement_faults(sources):
    """sources: what each source says, by name, as (keys, options); every
    key or option one names and another does not is a fault."""
    faults = []
    for kind, index in (("key", 0), ("option", 1)):
        every = set().union(*(said[index] for said in sources.values()))
        for name, said in sources.items():
            for missing in sorted(every - said[index]):
                others = ", ".join(n for n, s in sources.items() if missing in s[index])
                faults.append(f"{name} does not name the {kind} {missing}, which {others} names")
    return faults


def key_faults(root, game):
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    with open(os.path.join(root, "docs", "playing.md"), encoding="utf-8") as f:
        playing = f.read()
    with open(os.path.join(root, "docs", "tolvane.6.in"), encoding="utf-8") as f:
        man = f.read()
    run = subprocess.run([game, "--help"], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{game} --help ended with status {run.returncode}"]
    man_options = man.split("\n.SH OPTIONS", 1)[-1].split("\n.SH ", 1)[0]
    help_keys = help_section(run.stdout, "Keys")
    sources = {
        "README.md's keys": (keys_in("\n".join(table_column(readme, "key"))),
                             set(OPTION.findall(readme.split("The command line:", 1)[-1].split("\n## ", 1)[0]))),
        "docs/playing.md's keys": (keys_in("\n".join(table_column(playing, "key"))),
                                   set(OPTION.findall(playing.split("## The command line", 1)[-1].split("\n## ", 1)[0]))),
        "the man page": (keys_in("\n".join(man_keys(man))),
                         set(OPTION.findall(man_options.replace("\\-", "-")))),
        "tolvane --help": (keys_in("\n".join(help_keys)), set(OPTION.findall("\n".join(help_section(run.stdout, "Options"))))),
    }
    if not help_keys:
        return ["tolvane --help has no Keys: section"]
    return agreement_faults(sources)


def sim_command_faults(root, sim):
    """The commands tolvane-sim --help lists are those of the sim's page."""
    run = subprocess.run([sim, "--help"], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{sim} --help ended with status {run.returncode}"]
    listed = run.stdout.split("comment:\n", 1)[-1].split("\n\n", 1)[0]
    helped = set(re.findall(r"^  ([a-z]+)\b", listed, re.M))
    with open(os.path.join(root, "docs", "tolvane-sim.md"), encoding="utf-8") as f:
        page = f.read()
    documented = {re.match(r"`([a-z]+)", cell).group(1) for cell in table_column(page, "command")
                  if re.match(r"`([a-z]+)", cell)}
    if not helped:
        return ["tolvane-sim --help lists no commands"]
    faults = [f"docs/tolvane-sim.md does not list the sim's command {c}" for c in sorted(helped - documented)]
    faults += [f"docs/tolvane-sim.md lists {c}, which tolvane-sim --help does not" for c in sorted(documented - helped)]
    return faults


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
            "README.md: no link to docs/performance-history.md",
        ]
        if sorted(faults) != sorted(expected) or listed != 3:
            print("docs check self-test: expected\n  " + "\n  ".join(expected) + "\nfound\n  " + "\n  ".join(faults))
            return 1
        if counts != {"links": 7, "images": 3, "paths": 2}:
            print(f"docs check self-test: counted {counts}")
            return 1
    readme = ("| key | what |\n|---|---|\n| F2, Ctrl+N | new |\n| Shift, held | fast |\n| F11, Alt+Enter | full |\n"
              "| H | a hint |\n| M, Alt+O | mute |\n\nF5 in prose")
    if keys_in("\n".join(table_column(readme, "key"))) != {"F2", "Ctrl+N", "Shift", "F11", "Alt+Enter", "H", "M", "Alt+O"}:
        print("docs check self-test: the README's key column read as", keys_in("\n".join(table_column(readme, "key"))))
        return 1
    man = ".SH KEYS\n.TP\n.BR F2 \", \" Ctrl+N\nA new game, not F3.\n.TP\n.B Escape\nQuit.\n.SH FILES\n.TP\n.B F9\n"
    if keys_in("\n".join(man_keys(man))) != {"F2", "Ctrl+N", "Escape"}:
        print("docs check self-test: the man page's keys read as", keys_in("\n".join(man_keys(man))))
        return 1
    if keys_in("A tile: Space or Return picks it.\nH: a hint.  M or Alt+O: sound.") != {"Space", "Return", "H", "M", "Alt+O"}:
        print("docs check self-test: help keys read as", keys_in("A tile: Space or Return picks it.\nH: a hint.  M or Alt+O: sound."))
        return 1
    found = agreement_faults({"a": ({"F1", "F2"}, {"--game"}), "b": ({"F1"}, {"--game", "--help"})})
    if found != ["b does not name the key F2, which a names", "a does not name the option --help, which b names"]:
        print("docs check self-test: agreement faults", found)
        return 1
    print("docs check self-test: passed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root")
    parser.add_argument("--sim")
    parser.add_argument("--game")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.root:
        parser.error("--root is needed")
    faults, counts, listed = check(args.root)
    if args.sim:
        faults += screenshot_faults(args.root, args.sim)
        faults += sim_command_faults(args.root, os.path.abspath(args.sim))
    if args.game:
        faults += key_faults(args.root, os.path.abspath(args.game))
    for fault in faults:
        print(fault)
    if faults:
        print(f"docs check: {len(faults)} faults")
        return 1
    print(f"docs check: {counts['links']} links, {counts['images']} images and {counts['paths']} source paths "
          f"in {listed} pages{', the screenshot and the sim commands current' if args.sim else ''}"
          f"{', the keys and options agreeing' if args.game else ''}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

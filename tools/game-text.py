#!/usr/bin/env python3
"""Prints the characters the game's text can hold, for the web build's font subsets.

Reads every C++ source and header under the game's folders (app/, render/,
board/, platform/), takes the string and character literals out of the code
(comments left aside), decodes their escapes (\\uXXXX, \\xNN bytes of UTF-8,
\\n and the like), reads the text files the game is built with whole (How
to Play's lines are one) and prints, as one UTF-8 line: the printable ASCII
characters (numbers, dates and the version are formatted at run time from
them), then every other printable character the literals hold, in code point
order. --hangul prints only the Hangul syllables among them.

Python's standard library alone.
"""

import argparse
import os
import re
import sys

GAME_FOLDERS = ("app", "render", "board", "platform")
SOURCE_SUFFIXES = (".cpp", ".h")
TEXT_SUFFIXES = (".txt",)

# A literal or a comment, whichever starts first: comments are skipped so
# that quotes inside them do not start a literal.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'', re.S)
SIMPLE_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "0": 0x00, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B,
                  "\\": 0x5C, "'": 0x27, '"': 0x22, "?": 0x3F}


class Failure(Exception):
    pass


def decode_literal(body, where):
    """The characters of a literal's body (without its quotes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            digits = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + digits], 16)).encode("utf-8")
            i += 2 + digits
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        elif e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        else:
            raise Failure(f"{where}: unknown escape \\{e}")
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError as error:
        raise Failure(f"{where}: a literal that is not UTF-8: {error}")


def literal_characters(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    found = set()
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if token.startswith("/"):
            continue
        line = text.count("\n", 0, match.start()) + 1
        found |= set(decode_literal(token[1:-1], f"{path}:{line}"))
    return found


def game_characters(root):
    found = set()
    for folder in GAME_FOLDERS:
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(here, name)
                if name.endswith(SOURCE_SUFFIXES):
                    found |= literal_characters(path)
                elif name.endswith(TEXT_SUFFIXES):
                    with open(path, encoding="utf-8") as text:
                        found |= set(text.read())
    return found


def is_hangul(c):
    return 0xAC00 <= ord(c) <= 0xD7A3


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the repository's top folder")
    parser.add_argument("--hangul", action="store_true", help="only the Hangul syllables")
    args = parser.parse_args()
    try:
        found = game_characters(args.root)
    except (OSError, Failure) as error:
        print(f"game-text: {error}", file=sys.stderr)
        return 1
    printable = {c for c in found if c.isprintable()}
    if args.hangul:
        text = "".join(sorted(c for c in printable if is_hangul(c)))
    else:
        ascii_text = "".join(chr(c) for c in range(0x20, 0x7F))
        text = ascii_text + "".join(sorted(c for c in printable if ord(c) > 0x7E))
    sys.stdout.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

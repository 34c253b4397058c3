#!/usr/bin/python3
"""Cuts the game's text faces to the characters the game can show, for the browser.

The characters are gathered from everything the game's texts come from: every string of
the shipped data files (levels, maps, economy files) and every character of the game's
source files (its messages, labels and formats are string literals there), with the whole
of printable ASCII besides (numbers, counters and times are formatted at run time). Taking
whole source files rather than their literals alone keeps a character or two more than
needed and never one less.

    fontsubset.py DATA_DIR SOURCE_DIR... --fonts FONTS_DIR

Each face in FONTS_DIR (.ttf, .otf, .ttc: the first face of a collection) is replaced by
its cut, under the same name. Afterwards every gathered character that the whole face had
must map to a glyph of the cut, or the script fails naming the face and the characters.
"""

import argparse
import io
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE_SUFFIXES = (".cpp", ".h")


def strings_of(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for key, item in value.items():
            out.update(key)
            strings_of(item, out)
    elif isinstance(value, list):
        for item in value:
            strings_of(item, out)


def gather(data_dir, source_dirs):
    """The characters the game can show, as a set of code points."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for top, _, files in os.walk(data_dir):
        for name in files:
            if name.endswith(".json"):
                path = os.path.join(top, name)
                with open(path, encoding="utf-8") as f:
                    try:
                        strings_of(json.load(f), chars)
                    except json.JSONDecodeError as e:
                        raise SystemExit("fontsubset: %s: %s" % (path, e))
    for source_dir in source_dirs:
        for top, _, files in os.walk(source_dir):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(top, name), encoding="utf-8") as f:
                        chars.update(f.read())
    return {ord(c) for c in chars if c.isprintable() or c == "\n"} - {ord("\n")}


def cut(path, codepoints):
    """Replaces the face at path by its cut; returns (bytes before, bytes after, lacking)."""
    before = os.path.getsize(path)
    whole = TTFont(path, fontNumber=0, lazy=False)
    had = set(whole.getBestCmap())
    options = subset.Options()
    options.layout_features = ["kern"]  # the pen's kerning, which the text drawing uses
    options.legacy_kern = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the browser's text drawing does not hint
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints & had))
    subsetter.subset(whole)
    buffer = io.BytesIO()
    whole.save(buffer)
    kept = set(TTFont(io.BytesIO(buffer.getvalue())).getBestCmap())
    missing = sorted((codepoints & had) - kept)
    if missing:
        raise SystemExit("fontsubset: the cut of %s lost %s" % (path, " ".join("U+%04X" % c for c in missing)))
    if os.path.islink(path):
        os.unlink(path)  # a link into a font package: the cut takes its place, the package stays
    with open(path, "wb") as f:
        f.write(buffer.getvalue())
    return before, len(buffer.getvalue()), sorted(codepoints - had)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("data")
    parser.add_argument("sources", nargs="+")
    parser.add_argument("--fonts", required=True)
    args = parser.parse_args()
    codepoints = gather(args.data, args.sources)
    faces = sorted(n for n in os.listdir(args.fonts) if n.endswith((".ttf", ".otf", ".ttc")))
    if not faces:
        raise SystemExit("fontsubset: no faces in " + args.fonts)
    for name in faces:
        before, after, lacking = cut(os.path.join(args.fonts, name), codepoints)
        note = ""
        if lacking:
            note = " (the whole face lacks %d of them)" % len(lacking)
        print("fontsubset: %s: %d characters, %d -> %d bytes%s" % (name, len(codepoints), before, after, note))
    return 0


if __name__ == "__main__":
    sys.exit(main())

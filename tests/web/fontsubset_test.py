#!/usr/bin/python3
"""The browser's text faces are cut to the characters the game can show: a character of a
data file's strings or of the game's code stays in every face that had it, one the game
never shows goes, and the cut faces are still faces.

    fontsubset_test.py FONTS_DIR     (the build's data/fonts: DejaVu Sans and the CJK face)

Exits 77 (skipped) when fontTools is not installed.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("fontsubset test: skipped, fontTools (python3-fonttools) is not installed")
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "src", "app", "web", "fontsubset.py")


def cmap(path):
    return set(TTFont(path, fontNumber=0).getBestCmap())


def main():
    fonts = sys.argv[1]
    work = tempfile.mkdtemp(prefix="mahjong-fontsubset-")
    failures = []
    try:
        data = os.path.join(work, "data")
        source = os.path.join(work, "src")
        cut = os.path.join(work, "fonts")
        os.makedirs(os.path.join(data, "Data"))
        os.makedirs(source)
        os.makedirs(cut)
        # A map name and a shop text in a data file, a toast in the code (and a comment).
        with open(os.path.join(data, "Data", "infos.json"), "w", encoding="utf-8") as f:
            json.dump({"maps": [{"Name": "Grüße", "LongName": "Tōkyō 東"}]}, f, ensure_ascii=False)
        with open(os.path.join(source, "Toast.cpp"), "w", encoding="utf-8") as f:
            f.write('// the count, then “×”\nconst char* kText = "Gold × 2 … 100%";\n')
        for face in ("DejaVuSans-Bold.ttf", "wqy-microhei.ttc"):
            shutil.copy(os.path.realpath(os.path.join(fonts, face)), os.path.join(cut, face))
        whole = {face: cmap(os.path.join(cut, face)) for face in os.listdir(cut)}
        run = subprocess.run([sys.executable, SCRIPT, data, source, "--fonts", cut], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        shown = set(map(ord, "Grüße Tōkyō 東 “×” Gold × 2 … 100%")) | set(range(0x20, 0x7F))
        never = set(map(ord, "ЖЯ語ñ€"))  # characters nothing above shows
        for face, had in whole.items():
            path = os.path.join(cut, face)
            kept = cmap(path)
            lost = (shown & had) - kept
            if lost:
                failures.append("%s lost %s" % (face, "".join(sorted(map(chr, lost)))))
            extra = never & kept
            if extra:
                failures.append("%s kept %s, which the game never shows" % (face, "".join(sorted(map(chr, extra)))))
            if os.path.getsize(path) > 100_000:
                failures.append("%s is %d bytes after the cut" % (face, os.path.getsize(path)))
        if ord("東") not in cmap(os.path.join(cut, "wqy-microhei.ttc")):
            failures.append("the CJK face lost 東")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("fontsubset test: " + failure)
    print("fontsubset test: %s" % ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

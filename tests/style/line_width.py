#!/usr/bin/env python3
"""The code keeps to its formatter's 120 columns (.clang-format): every line of the game's
C++ sources, tests, benchmarks and fuzz targets, except the lines of a raw string literal
(a level or save written out as the file holds it), which the formatter cannot break."""
import pathlib
import sys

LIMIT = 120
root = pathlib.Path(sys.argv[1])
too_long = []
for folder in ("src", "tools", "tests", "bench", "fuzz"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        in_raw = False
        for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
            raw_line = in_raw or 'R"(' in line
            # a raw string that opens on this line and does not close runs on
            if 'R"(' in line and ')"' not in line.split('R"(', 1)[1]:
                in_raw = True
            elif in_raw and ')"' in line:
                in_raw = False
            if len(line) > LIMIT and not raw_line:
                too_long.append("%s:%d: %d columns" % (path.relative_to(root), number, len(line)))
for entry in too_long:
    print(entry)
if too_long:
    print("%d lines run past %d columns: clang-format-14 -i --lines=N:N FILE mends each" % (len(too_long), LIMIT))
    sys.exit(1)
print("every line within %d columns" % LIMIT)

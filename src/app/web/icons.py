#!/usr/bin/python3
"""The page's icons from the game's own application icon (an 8-bit RGBA PNG that the asset
generator draws): PNGs at the sizes the web app manifest names and a favicon.ico holding
small ones. Box-filtered down, with nothing but Python's own modules.

    icons.py APP_ICON.png OUT_DIR
"""

import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("icons.py: %s is not a PNG file" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                sys.exit("icons.py: %s is not an 8-bit RGBA PNG without interlacing" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def shrink(width, height, rows, size):
    """Each output pixel the mean of the source pixels it covers (colour weighted by alpha)."""
    out = []
    for oy in range(size):
        y0, y1 = oy * height // size, max(oy * height // size + 1, (oy + 1) * height // size)
        line = bytearray()
        for ox in range(size):
            x0, x1 = ox * width // size, max(ox * width // size + 1, (ox + 1) * width // size)
            r = g = b = a = n = 0
            for y in range(y0, y1):
                row = rows[y]
                for x in range(x0, x1):
                    pa = row[x * 4 + 3]
                    r += row[x * 4] * pa
                    g += row[x * 4 + 1] * pa
                    b += row[x * 4 + 2] * pa
                    a += pa
                    n += 1
            line += bytes((r // a, g // a, b // a, a // n) if a else (0, 0, 0, 0))
        out.append(line)
    return out


def png(size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    width, height, rows = read_png(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(sys.argv[1], "rb") as f:
        original = f.read()
    pictures = {}
    for size in (16, 32, 48, 192):
        pictures[size] = png(size, shrink(width, height, rows, size))
    pictures[width] = original
    for size in (192, width):
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(pictures[size])
    # favicon.ico: a directory of PNG pictures.
    small = (16, 32, 48)
    ico = struct.pack("<HHH", 0, 1, len(small))
    offset = 6 + 16 * len(small)
    for size in small:
        ico += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(pictures[size]), offset)
        offset += len(pictures[size])
    ico += b"".join(pictures[size] for size in small)
    with open(os.path.join(out, "favicon.ico"), "wb") as f:
        f.write(ico)


if __name__ == "__main__":
    main()

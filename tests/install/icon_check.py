#!/usr/bin/env python3
"""Checks that the installed icons are one drawing: each PNG of the icon theme
(share/icons/hicolor/NxN/apps/quorvell.png) is RGBA of its size, and matches the
installed SVG as librsvg (rsvg-convert) renders it at that size.

    python3 icon_check.py PREFIX
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def fail(text):
    print("icon_check: " + text, file=sys.stderr)
    sys.exit(1)


def read_png(path):
    """(width, height, colour type, rows of bytes) of an 8-bit PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("%s is not a PNG file" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type not in (2, 6):
                fail("%s: depth %d, colour type %d" % (path, depth, colour_type))
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, colour_type, rows


def premultiplied(rows):
    """Each pixel's colour times its alpha, and the alpha, as 0..255 values."""
    out = []
    for row in rows:
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            out += [r * a // 255, g * a // 255, b * a // 255, a]
    return out


def main():
    theme = os.path.join(sys.argv[1], "share", "icons", "hicolor")
    svg = os.path.join(theme, "scalable", "apps", "quorvell.svg")
    if not os.path.isfile(svg):
        fail("no scalable icon " + svg)
    with tempfile.TemporaryDirectory() as scratch:
        for size in SIZES:
            png = os.path.join(theme, "%dx%d" % (size, size), "apps", "quorvell.png")
            width, height, colour_type, rows = read_png(png)
            if (width, height) != (size, size) or colour_type != 6:
                fail("%s: %d x %d, colour type %d; expected %d x %d RGBA" % (png, width, height, colour_type,
                                                                              size, size))
            rendered = os.path.join(scratch, "%d.png" % size)
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", rendered, svg], check=True)
            ours = premultiplied(rows)
            theirs = premultiplied(read_png(rendered)[3])
            # Two anti-aliasing renderers: small differences along the edges, none in the picture.
            mean = sum(abs(a - b) for a, b in zip(ours, theirs)) / len(ours)
            if mean > 3:
                fail("%d px: the PNG differs from the SVG by %.1f on average (of 255)" % (size, mean))
    print("icon_check: the PNGs at %s px are RGBA and the SVG's picture" % ", ".join(map(str, SIZES)))


if __name__ == "__main__":
    main()

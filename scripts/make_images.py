#!/usr/bin/env python3
"""Draws Quorvell's logo (resources/logo.bmp, 170 x 137), its window icon
(resources/quorvell-icon.bmp, 32 x 32) and the desktop's icon.

The logo and the window icon are 16-colour, 4 bits per pixel BMP files with a
BITMAPINFOHEADER and a 16-entry palette, drawn pixel by pixel.

The desktop's icon is one vector drawing of the same picture (a cheque crossed
by a check mark on a blue tile), written as SVG
(resources/icons/hicolor/scalable/apps/quorvell.svg) and rendered from the same
shapes, anti-aliased and with alpha, as PNG files at 16, 22, 24, 32, 48, 64, 128
and 256 pixels (resources/icons/hicolor/NxN/apps/quorvell.png), the layout of
the icon theme they are installed into. Standard library only.

    python3 scripts/make_images.py [--png DIR]

--png also writes enlarged PNG copies of the BMPs into DIR, to look at; only the
BMPs and the icons are kept in the repository. The output is the same on every
run.
"""

import argparse
import math
import os
import struct
import zlib

# The palette: index -> (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x10, 0x1c, 0x3c),  # 1 night blue
    (0x1c, 0x32, 0x64),  # 2 deep blue
    (0x2a, 0x4a, 0x8c),  # 3 blue
    (0x3c, 0x66, 0xb0),  # 4 light blue
    (0xfb, 0xf6, 0xe4),  # 5 cheque cream
    (0xe6, 0xdc, 0xbc),  # 6 cheque shade
    (0x9c, 0x94, 0x80),  # 7 warm grey
    (0x50, 0x4c, 0x44),  # 8 ink grey
    (0x14, 0x7a, 0x3c),  # 9 green
    (0x3c, 0xc0, 0x5a),  # 10 bright green
    (0x0a, 0x3c, 0x1e),  # 11 dark green
    (0xff, 0xd2, 0x3c),  # 12 gold
    (0xb0, 0x1e, 0x28),  # 13 red
    (0xc8, 0xd4, 0xe8),  # 14 pale blue
    (0xff, 0xff, 0xff),  # 15 white
]

BLACK, NIGHT, DEEP, BLUE, LIGHT, CREAM, SHADE, WGREY, INK = range(9)
GREEN, BGREEN, DGREEN, GOLD, RED, PALE, WHITE = range(9, 16)

# A 5 x 7 pixel font, rows top to bottom, '#' set.
FONT = {
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    "u": ["     ", "     ", "#   #", "#   #", "#   #", "#  ##", " ## #"],
    "o": ["     ", "     ", " ### ", "#   #", "#   #", "#   #", " ### "],
    "r": ["     ", "     ", "# ## ", "##  #", "#    ", "#    ", "#    "],
    "v": ["     ", "     ", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "e": ["     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "],
    "l": ["##   ", " #   ", " #   ", " #   ", " #   ", " #   ", "  ## "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "$": ["  #  ", " ####", "# #  ", " ### ", "  # #", "#### ", "  #  "],
    ",": ["     ", "     ", "     ", "     ", "     ", "  #  ", " #   "],
    ".": ["     ", "     ", "     ", "     ", "     ", "     ", "  #  "],
    " ": ["     "] * 7,
}


class Canvas:
    def __init__(self, width, height, fill=0):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]  # row 0 is the top

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y0, colour)
            self.set(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.set(x0, y, colour)
            self.set(x1, y, colour)

    def hline(self, x0, x1, y, colour):
        self.rect(x0, y, x1, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def thick_line(self, x0, y0, x1, y1, r, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour)

    def text(self, x, y, s, colour, scale=1, spacing=1):
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.rect(x + gx * scale, y + gy * scale,
                                  x + gx * scale + scale - 1, y + gy * scale + scale - 1, colour)
            x += (5 + spacing) * scale


def text_width(s, scale=1, spacing=1):
    return len(s) * (5 + spacing) * scale - spacing * scale


# Ordered dithering between two palette colours, for soft gradients in 16 colours.
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered(x, y, level, colours):
    """level in 0..1 across the list of colours."""
    span = level * (len(colours) - 1)
    base = min(int(span), len(colours) - 2)
    frac = span - base
    threshold = (BAYER4[y % 4][x % 4] + 0.5) / 16
    return colours[base + 1] if frac > threshold else colours[base]


def draw_check_mark(c, points, r_outline, r_fill):
    (ax, ay), (bx, by), (cx, cy) = points
    c.thick_line(ax, ay, bx, by, r_outline, DGREEN)
    c.thick_line(bx, by, cx, cy, r_outline, DGREEN)
    c.thick_line(ax, ay, bx, by, r_fill, BGREEN)
    c.thick_line(bx, by, cx, cy, r_fill, BGREEN)


def draw_logo():
    w, h = 170, 137
    c = Canvas(w, h)
    # Night-blue background, lighter towards the bottom.
    for y in range(h):
        for x in range(w):
            c.set(x, y, dithered(x, y, y / (h - 1), [NIGHT, DEEP, BLUE]))

    # The cheque, with a shadow.
    x0, y0, x1, y1 = 14, 10, 155, 76
    c.rect(x0 + 3, y0 + 3, x1 + 3, y1 + 3, BLACK)
    c.rect(x0, y0, x1, y1, CREAM)
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1):
            if (x + y) % 6 == 0:
                c.set(x, y, SHADE)  # the faint security pattern of a cheque
    c.frame(x0, y0, x1, y1, INK)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 9, GREEN)
    c.text(x0 + 4, y0 + 2, "QUORVELL", CREAM)
    c.text(x1 - 3 - text_width("1001"), y0 + 2, "1001", CREAM)

    # Date, payee and amount.
    c.text(x0 + 82, y0 + 15, "DATE", INK)
    c.hline(x0 + 108, x1 - 6, y0 + 22, WGREY)
    c.text(x0 + 5, y0 + 29, "PAY", INK)
    c.hline(x0 + 26, x0 + 92, y0 + 36, WGREY)
    c.rect(x0 + 97, y0 + 27, x1 - 5, y0 + 38, WHITE)
    c.frame(x0 + 97, y0 + 27, x1 - 5, y0 + 38, INK)
    amount = "$84.50"
    c.text(x0 + 97 + (x1 - 5 - x0 - 97 - text_width(amount) + 2) // 2, y0 + 29, amount, INK)
    c.hline(x0 + 5, x0 + 92, y0 + 46, WGREY)

    # Signature and the code line at the foot.
    sx0, sx1, sy = x0 + 84, x1 - 8, y0 + 55
    prev = None
    for x in range(sx0, sx1 + 1):
        t = (x - sx0) / (sx1 - sx0)
        y = sy + round(3.5 * math.sin(t * 5.5 * math.pi) * (1 - 0.5 * t))
        if prev is not None:
            for yy in range(min(prev, y), max(prev, y) + 1):
                c.set(x, yy, DEEP)
        prev = y
    c.hline(sx0 - 2, sx1 + 2, sy + 6, WGREY)
    bx = x0 + 6
    for i, width in enumerate([2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3, 2, 1, 2, 1, 3, 1]):
        c.rect(bx, y0 + 56, bx + width - 1, y0 + 61, INK)
        bx += width + (2 if i % 3 else 3)

    # The check mark of a cleared entry, crossing the cheque's corner.
    draw_check_mark(c, [(121, 59), (133, 71), (163, 40)], 5.2, 3.2)

    # The name, with a shadow, and the line under it.
    name = "Quorvell"
    nw = text_width(name, scale=3)
    nx, ny = (w - nw) // 2, 88
    c.text(nx + 2, ny + 2, name, BLACK, scale=3)
    c.text(nx, ny, name, GOLD, scale=3)
    sub = "CHECKBOOK REGISTER"
    sw = text_width(sub)
    c.text((w - sw) // 2, 120, sub, PALE)
    c.hline((w - sw) // 2, (w + sw) // 2 - 1, 129, LIGHT)
    return c


def draw_icon():
    c = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            c.set(x, y, dithered(x, y, y / 31, [DEEP, BLUE, LIGHT]))
    c.rect(3, 9, 29, 26, BLACK)
    c.rect(2, 7, 28, 24, CREAM)
    c.frame(2, 7, 28, 24, INK)
    c.rect(3, 8, 27, 10, GREEN)
    c.hline(5, 16, 15, WGREY)
    c.hline(5, 16, 19, WGREY)
    c.rect(19, 13, 26, 17, WHITE)
    c.frame(19, 13, 26, 17, INK)
    draw_check_mark(c, [(13, 17), (18, 23), (29, 5)], 2.6, 1.4)
    return c


def bmp_bytes(c):
    """A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, 16 palette entries and
    4-bit pixels, rows bottom-up, each padded to a multiple of 4 bytes."""
    row_bytes = ((c.width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for y in range(c.height - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(c.width):
            value = c.px[y][x] & 0x0F
            if x % 2 == 0:
                row[x // 2] |= value << 4
            else:
                row[x // 2] |= value
        pixels += row
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


def png_bytes(c, scale=1):
    raw = bytearray()
    for y in range(c.height * scale):
        raw.append(0)
        for x in range(c.width * scale):
            raw += bytes(PALETTE[c.px[y // scale][x // scale]])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", c.width * scale, c.height * scale, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


# ---- The desktop's icon: one vector drawing, written as SVG and rendered as PNG ----------
#
# Shapes in a 32 x 32 unit square (the window icon's grid, so that at 32 pixels the
# edges fall on pixel edges). Each shape is a dict; the same list is written as SVG
# elements and rasterised below, so the two cannot drift apart.

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def hex_colour(index):
    return "#%02x%02x%02x" % PALETTE[index]


ICON_SHAPES = [
    # The tile, deep blue at the top to light blue at the bottom.
    {"kind": "rect", "x": 1, "y": 1, "w": 30, "h": 30, "rx": 5, "gradient": [DEEP, BLUE, LIGHT]},
    # The cheque's shadow, the cheque, its green band, the payee lines and the amount box.
    {"kind": "rect", "x": 3.5, "y": 9.5, "w": 26, "h": 17, "fill": BLACK, "opacity": 0.45},
    {"kind": "rect", "x": 2.5, "y": 7.5, "w": 26, "h": 17, "fill": CREAM, "stroke": INK, "width": 1},
    {"kind": "rect", "x": 3, "y": 8, "w": 25, "h": 3, "fill": GREEN},
    {"kind": "rect", "x": 5, "y": 15, "w": 12, "h": 1, "fill": WGREY},
    {"kind": "rect", "x": 5, "y": 19, "w": 12, "h": 1, "fill": WGREY},
    {"kind": "rect", "x": 19.5, "y": 13.5, "w": 7, "h": 4, "fill": WHITE, "stroke": INK, "width": 1},
    # The check mark of a cleared entry: a dark outline under the bright stroke.
    {"kind": "line", "points": [(13.5, 17.5), (18.5, 23.5), (28.5, 6.5)], "stroke": DGREEN, "width": 5},
    {"kind": "line", "points": [(13.5, 17.5), (18.5, 23.5), (28.5, 6.5)], "stroke": BGREEN, "width": 2.6},
]


def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def icon_svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
           "  <title>Quorvell</title>"]
    gradients = []
    body = []
    for shape in ICON_SHAPES:
        if shape["kind"] == "rect":
            attrs = 'x="%s" y="%s" width="%s" height="%s"' % tuple(fmt(shape[k]) for k in ("x", "y", "w", "h"))
            if shape.get("rx"):
                attrs += ' rx="%s"' % fmt(shape["rx"])
            if "gradient" in shape:
                gid = "tile%d" % len(gradients)
                colours = shape["gradient"]
                stops = "".join('<stop offset="%s" stop-color="%s"/>' % (fmt(i / (len(colours) - 1)), hex_colour(c))
                                for i, c in enumerate(colours))
                gradients.append('    <linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>'
                                 % (gid, stops))
                attrs += ' fill="url(#%s)"' % gid
            else:
                attrs += ' fill="%s"' % hex_colour(shape["fill"])
            if "opacity" in shape:
                attrs += ' fill-opacity="%s"' % fmt(shape["opacity"])
            if "stroke" in shape:
                attrs += ' stroke="%s" stroke-width="%s"' % (hex_colour(shape["stroke"]), fmt(shape["width"]))
            body.append("  <rect %s/>" % attrs)
        else:
            points = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in shape["points"])
            body.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%s" '
                        'stroke-linecap="round" stroke-linejoin="round"/>'
                        % (points, hex_colour(shape["stroke"]), fmt(shape["width"])))
    if gradients:
        out += ["  <defs>"] + gradients + ["  </defs>"]
    return "\n".join(out + body + ["</svg>"]) + "\n"


def inside_rounded(x, y, shape, grow=0.0):
    """Whether (x, y) lies in the shape's rectangle grown by grow on every side."""
    x0, y0 = shape["x"] - grow, shape["y"] - grow
    x1, y1 = shape["x"] + shape["w"] + grow, shape["y"] + shape["h"] + grow
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    r = shape.get("rx", 0)
    if r <= 0:
        return True
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_polyline(x, y, points, half):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half:
            return True
    return False


def paints(shape):
    """The shape's layers, bottom first: (colour function, coverage test, bounding box)."""
    if shape["kind"] == "line":
        half = shape["width"] / 2
        xs = [p[0] for p in shape["points"]]
        ys = [p[1] for p in shape["points"]]
        colour = PALETTE[shape["stroke"]]
        yield (lambda x, y: colour, lambda x, y: near_polyline(x, y, shape["points"], half),
               (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))
        return
    box = (shape["x"], shape["y"], shape["x"] + shape["w"], shape["y"] + shape["h"])
    if "gradient" in shape:
        stops = [PALETTE[c] for c in shape["gradient"]]

        def colour(x, y):
            t = min(max((y - box[1]) / (box[3] - box[1]), 0.0), 1.0) * (len(stops) - 1)
            i = min(int(t), len(stops) - 2)
            f = t - i
            return tuple(a + (b - a) * f for a, b in zip(stops[i], stops[i + 1]))
    else:
        fill = PALETTE[shape["fill"]]

        def colour(x, y):
            return fill
    yield colour, lambda x, y: inside_rounded(x, y, shape), box
    if "stroke" in shape:
        half = shape["width"] / 2
        ink = PALETTE[shape["stroke"]]
        yield (lambda x, y: ink,
               lambda x, y: inside_rounded(x, y, shape, half) and not inside_rounded(x, y, shape, -half),
               (box[0] - half, box[1] - half, box[2] + half, box[3] + half))


def render_icon(size):
    """RGBA rows of the drawing at size x size pixels: each shape's coverage of a
    pixel is counted on a grid of samples and composited over what lies below."""
    unit = 32 / size
    samples = 8 if size <= 64 else 4
    rgba = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]  # premultiplied
    for shape in ICON_SHAPES:
        opacity = shape.get("opacity", 1.0)
        for colour, covers, (bx0, by0, bx1, by1) in paints(shape):
            for py in range(max(0, int(by0 / unit)), min(size, int(by1 / unit) + 1)):
                for px in range(max(0, int(bx0 / unit)), min(size, int(bx1 / unit) + 1)):
                    hits = 0
                    for sy in range(samples):
                        y = (py + (sy + 0.5) / samples) * unit
                        for sx in range(samples):
                            if covers((px + (sx + 0.5) / samples) * unit, y):
                                hits += 1
                    if not hits:
                        continue
                    a = opacity * hits / (samples * samples)
                    r, g, b = colour((px + 0.5) * unit, (py + 0.5) * unit)
                    dst = rgba[py][px]
                    for i, v in enumerate((r, g, b)):
                        dst[i] = v / 255 * a + dst[i] * (1 - a)
                    dst[3] = a + dst[3] * (1 - a)
    rows = []
    for row in rgba:
        out = bytearray()
        for r, g, b, a in row:
            if a <= 0:
                out += b"\0\0\0\0"
            else:
                out += bytes(min(255, round(v / a * 255)) for v in (r, g, b)) + bytes([round(a * 255)])
        rows.append(bytes(out))
    return rows


def png_rgba_bytes(rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_icons(resources):
    theme = os.path.join(resources, "icons", "hicolor")
    scalable = os.path.join(theme, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, "quorvell.svg"), "w", encoding="utf-8") as f:
        f.write(icon_svg())
    for size in ICON_SIZES:
        folder = os.path.join(theme, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "quorvell.png"), "wb") as f:
            f.write(png_rgba_bytes(render_icon(size)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--png", metavar="DIR", help="also write PNG previews into DIR")
    args = parser.parse_args()

    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    images = {"logo": draw_logo(), "quorvell-icon": draw_icon()}
    write_icons(resources)
    for name, canvas in images.items():
        with open(os.path.join(resources, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(canvas))
        if args.png:
            os.makedirs(args.png, exist_ok=True)
            with open(os.path.join(args.png, name + ".png"), "wb") as f:
                f.write(png_bytes(canvas, 3 if name == "logo" else 8))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws Quorvell's logo (resources/logo.bmp, 170 x 137) and its window icon
(resources/quorvell-icon.bmp, 32 x 32): 16-colour, 4 bits per pixel BMP files
with a BITMAPINFOHEADER and a 16-entry palette. The icon is also written as
resources/quorvell-icon.png from the same pixels, for the desktop's icon theme
(installed as share/icons/hicolor/32x32/apps/quorvell.png). Standard library
only.

    python3 scripts/make_images.py [--png DIR]

--png also writes enlarged PNG copies into DIR, to look at; only the BMPs and
the icon's PNG are kept in the repository. The output is the same on every run.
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--png", metavar="DIR", help="also write PNG previews into DIR")
    args = parser.parse_args()

    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    images = {"logo": draw_logo(), "quorvell-icon": draw_icon()}
    # The desktop's icon, pixel for pixel the window's.
    with open(os.path.join(resources, "quorvell-icon.png"), "wb") as f:
        f.write(png_bytes(images["quorvell-icon"]))
    for name, canvas in images.items():
        with open(os.path.join(resources, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(canvas))
        if args.png:
            os.makedirs(args.png, exist_ok=True)
            with open(os.path.join(args.png, name + ".png"), "wb") as f:
                f.write(png_bytes(canvas, 3 if name == "logo" else 8))


if __name__ == "__main__":
    main()

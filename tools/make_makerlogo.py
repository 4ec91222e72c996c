#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the maker's logo for the about box: a slate-blue rounded square with
three rising white bars on an amber base line.

59 x 59 pixels, written as an uncompressed 24-bit BMP. The corners outside the
rounded square carry the about box's panel colour, so the opaque picture blends
into the panel it sits on. Edges are smoothed by 4 x 4 supersampling.
Usage: tools/make_makerlogo.py [output]
(default: resources/makerlogo.bmp next to this script's folder).
"""

import pathlib
import struct
import sys

SIZE = 59
SAMPLES = 4

PANEL = (236, 233, 216)
TOP = (74, 104, 134)      # square, upper edge of the gradient
BOTTOM = (38, 60, 86)     # square, lower edge of the gradient
RIM = (28, 44, 64)        # one-pixel outline of the square
BAR = (250, 249, 244)
BASE = (224, 172, 72)

SQUARE = (1.0, 1.0, 58.0, 58.0)  # left, top, right, bottom
RADIUS = 10.0
BARS = [(14.0, 33.0), (25.0, 24.0), (36.0, 15.0)]  # left edge, top of each bar
BAR_WIDTH = 8.0
BAR_BOTTOM = 43.0
BASE_LINE = (11.0, 46.0, 47.0, 48.0)  # left, top, right, bottom


def rounded_square_distance(x, y):
    """How far inside the rounded square (x, y) lies; negative outside."""
    left, top, right, bottom = SQUARE
    cx = min(max(x, left + RADIUS), right - RADIUS)
    cy = min(max(y, top + RADIUS), bottom - RADIUS)
    return RADIUS - ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5


def in_rect(x, y, rect):
    left, top, right, bottom = rect
    return left <= x < right and top <= y < bottom


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def sample(x, y):
    inside = rounded_square_distance(x, y)
    if inside < 0:
        return PANEL
    if inside < 1.0:
        return RIM
    for left, top in BARS:
        if in_rect(x, y, (left, top, left + BAR_WIDTH, BAR_BOTTOM)):
            return BAR
    if in_rect(x, y, BASE_LINE):
        return BASE
    return mix(TOP, BOTTOM, (y - SQUARE[1]) / (SQUARE[3] - SQUARE[1]))


def pixel(x, y):
    total = [0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = sample(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += colour[i]
    return tuple(int(round(c / (SAMPLES * SAMPLES))) for c in total)


def bmp24(width, height, rows):
    """rows: top row first, each a list of (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # BMP stores the bottom row first
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        pixels += line
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "makerlogo.bmp"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    out.write_bytes(bmp24(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()

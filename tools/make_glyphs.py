#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the kind glyph bitmaps resources/glyphs/BB*.bmp from the text
pictures in tools/glyphs/*.txt.

Each text picture is the normal cell, one character per pixel (legend in
PALETTE_CHARS); '.' is the olive background. The second cell, the disabled
picture, is made from it: the motif embossed in grey with a white highlight one
pixel right and down (bright pixels fall back to the background). The bitmaps are uncompressed 4-bit BMPs with the standard
16-colour palette, two cells side by side.

Run:  python3 tools/make_glyphs.py   (stdlib only; the build uses the committed BMPs)
"""

import os
import struct
import sys

# The standard 16-colour palette in its usual order: (character, (r, g, b)).
PALETTE_CHARS = [
    ("k", (0, 0, 0)),        # black
    ("m", (128, 0, 0)),      # maroon
    ("g", (0, 128, 0)),      # green
    (".", (128, 128, 0)),    # olive: the background and transparent colour
    ("n", (0, 0, 128)),      # navy
    ("p", (128, 0, 128)),    # purple
    ("t", (0, 128, 128)),    # teal
    ("s", (192, 192, 192)),  # silver
    ("d", (128, 128, 128)),  # grey
    ("r", (255, 0, 0)),      # red
    ("l", (0, 255, 0)),      # lime
    ("y", (255, 255, 0)),    # yellow
    ("b", (0, 0, 255)),      # blue
    ("f", (255, 0, 255)),    # fuchsia
    ("a", (0, 255, 255)),    # aqua
    ("w", (255, 255, 255)),  # white
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE_CHARS)}
BACKGROUND = "."

# Resource name -> (text picture, cell height).
GLYPHS = {
    "BBOK": ("check", 18),
    "BBCANCEL": ("cross", 18),
    "BBHELP": ("help", 18),
    "BBYES": ("check", 18),
    "BBNO": ("no", 18),
    "BBCLOSE": ("door", 18),
    "BBABORT": ("cross", 18),
    "BBRETRY": ("retry", 18),
    "BBIGNORE": ("walker", 18),
    "BBALL": ("doublecheck", 19),
}
CELL_WIDTH = 18


def read_picture(path, height):
    with open(path, encoding="ascii") as f:
        rows = [line.rstrip("\n") for line in f if line.strip()]
    if len(rows) != height or any(len(r) != CELL_WIDTH for r in rows):
        sys.exit(f"{path}: expected {CELL_WIDTH} x {height} characters")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in INDEX:
                sys.exit(f"{path}:{y + 1}:{x + 1}: unknown colour character {ch!r}")
    if rows[-1][0] != BACKGROUND:
        sys.exit(f"{path}: the bottom-left pixel must be the background")
    return rows


def is_dark(ch):
    r, g, b = PALETTE_CHARS[INDEX[ch]][1]
    return 0.299 * r + 0.587 * g + 0.114 * b < 160


def disabled_cell(rows):
    # Only the dark pixels of the motif are embossed; bright areas (a yellow
    # door panel) drop back to the background, so the outlines stay readable.
    height = len(rows)
    cell = [[BACKGROUND] * CELL_WIDTH for _ in range(height)]
    motif = [(x, y) for y, row in enumerate(rows) for x, ch in enumerate(row)
             if ch != BACKGROUND and is_dark(ch)]
    for x, y in motif:
        if x + 1 < CELL_WIDTH and y + 1 < height:
            cell[y + 1][x + 1] = "w"
    for x, y in motif:
        cell[y][x] = "d"
    cell[height - 1][0] = BACKGROUND
    return ["".join(r) for r in cell]


def bmp_bytes(rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(stride)
        for x, ch in enumerate(row):
            value = INDEX[ch]
            if x % 2 == 0:
                line[x // 2] |= value << 4
            else:
                line[x // 2] |= value
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE_CHARS)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 3780, 3780, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    source = os.path.join(root, "tools", "glyphs")
    target = os.path.join(root, "resources", "glyphs")
    os.makedirs(target, exist_ok=True)
    for name, (picture, height) in GLYPHS.items():
        normal = read_picture(os.path.join(source, picture + ".txt"), height)
        disabled = disabled_cell(normal)
        rows = [a + b for a, b in zip(normal, disabled)]
        with open(os.path.join(target, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the application icon as a Windows icon file (.ico) for the program's
resource file: one 32 x 32 picture, 32 bits a pixel with its alpha channel and
the AND mask that older readers of the format use.

Reads the XPM that tools/make_mainicon.py writes (one character a pixel, colours
"#RRGGBB" or "None"). A build step, so it needs nothing beyond Python itself.
Usage: tools/xpm_to_ico.py <input.xpm> <output.ico>
"""

import re
import struct
import sys


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, ncolours, cpp = (int(v) for v in rows[0].split()[:4])
    colours = {}
    for line in rows[1 : 1 + ncolours]:
        key, colour = line[:cpp], line[cpp:].split()
        value = colour[colour.index("c") + 1]
        if value.lower() == "none":
            colours[key] = (0, 0, 0, 0)
        else:
            rgb = int(value.lstrip("#"), 16)
            colours[key] = (rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255, 255)
    pixels = []
    for line in rows[1 + ncolours : 1 + ncolours + height]:
        pixels.append([colours[line[i : i + cpp]] for i in range(0, width * cpp, cpp)])
    return width, height, pixels


def ico(width, height, pixels):
    # The picture is a DIB without its file header, rows bottom up, its height
    # doubled for the colour rows and the mask rows that follow them.
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    dib = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = dib + colour + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xpm_to_ico.py <input.xpm> <output.ico>")
    with open(sys.argv[2], "wb") as out:
        out.write(ico(*read_xpm(sys.argv[1])))


if __name__ == "__main__":
    main()

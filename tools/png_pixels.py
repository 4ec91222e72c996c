#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes PNG and XPM pictures as a C++ source of 32-bit ARGB pixel tables.

The program shows these pictures without decoding them: a QImage over a table
costs nothing until a window system asks for that size.
Usage: png_pixels.py OUTPUT.cpp SIZE=FILE.png|FILE.xpm [SIZE=FILE ...]
Reads 8-bit RGB or RGBA PNG pictures without interlacing, as rsvg-convert
writes them, and the XPM that tools/make_mainicon.py writes.
"""
import os
import struct
import sys
import zlib

# The XPM reader of the Windows icon's writer; as a build step, nothing is
# written beside the sources (no bytecode cache).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xpm_to_ico import read_xpm  # noqa: E402


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG picture')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f'{path}: only 8-bit RGB or RGBA pictures without interlacing are read')
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, upper_left))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            a = line[x * channels + 3] if channels == 4 else 255
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
    return width, height, pixels


def read_picture(path):
    if not path.endswith('.xpm'):
        return read_png(path)
    width, height, rows = read_xpm(path)
    return width, height, [(a << 24) | (r << 16) | (g << 8) | b for row in rows for r, g, b, a in row]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = ['// Written by tools/png_pixels.py from the application icon\'s pictures; do not edit.',
           '#include "desktop/IconPixels.h"', '', 'namespace {', '']
    entries = []
    for index, argument in enumerate(sys.argv[2:]):
        size, path = argument.split('=', 1)
        width, height, pixels = read_picture(path)
        if (width, height) != (int(size), int(size)):
            sys.exit(f'{path}: {width} x {height}, not {size} x {size}')
        out.append(f'alignas(16) const std::uint32_t picture{index}[] = {{')
        for start in range(0, len(pixels), 8):
            out.append('    ' + ', '.join(f'0x{p:08x}u' for p in pixels[start:start + 8]) + ',')
        out += ['};', '']
        entries.append(f'    {{{width}, {height}, picture{index}}},')
    out += ['} // namespace', '', 'const IconPixels kApplicationIconPixels[] = {'] + entries + ['};', '',
            'const std::size_t kApplicationIconPixelsCount = std::size(kApplicationIconPixels);', '']
    with open(sys.argv[1], 'w') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()

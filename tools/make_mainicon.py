#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the application icon: a magnifying glass over a per-cent sign.

32 x 32 pixels, 15 colours and transparency, written as XPM so that the
picture itself stays readable text. Usage: tools/make_mainicon.py [output]
(default: resources/mainicon.xpm next to this script's folder).
"""

import math
import pathlib
import sys

SIZE = 32

# One character per colour; " " is transparent.
PALETTE = {
    " ": "None",
    "k": "#000000",  # outlines
    "g": "#505050",  # ring, shaded side
    "s": "#A0A0A4",  # ring
    "h": "#E0E0E0",  # ring, lit side
    "w": "#FFFFFF",  # glare
    "l": "#DDEEFF",  # lens
    "b": "#B4D4F0",  # lens, shaded edge
    "r": "#C00000",  # per-cent sign
    "p": "#FF5050",  # per-cent sign, lit edge
    "n": "#4A2C10",  # handle, dark
    "o": "#8B5A2B",  # handle
    "y": "#C8915A",  # handle, lit edge
}

LENS_X, LENS_Y = 12.5, 12.5
LENS_INNER, RING_INNER, RING_OUTER = 8.6, 9.6, 11.7
HANDLE_FROM, HANDLE_TO = (19.5, 19.5), (29.0, 29.0)
HANDLE_RADIUS = 2.3


def dist_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def percent_sign(px, py):
    """'r' on the sign, 'p' on its lit upper-left edge, None elsewhere."""
    for cx, cy in ((9.5, 9.5), (15.5, 15.5)):
        d = math.hypot(px - cx, py - cy)
        if 1.1 <= d < 2.8:
            return "p" if (px - cx) + (py - cy) < -1.2 else "r"
    if dist_to_segment(px, py, (16.6, 8.4), (8.4, 16.6)) < 0.95:
        return "r"
    return None


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    dx, dy = px - LENS_X, py - LENS_Y
    d = math.hypot(dx, dy)
    lit = dx + dy < 0  # upper-left half faces the light

    if d < LENS_INNER:
        sign = percent_sign(px, py)
        if sign:
            return sign
        angle = math.degrees(math.atan2(dy, dx)) % 360
        if 7.0 <= d < 7.9 and 195 <= angle <= 250:
            return "w"
        return "b" if d >= LENS_INNER - 1.2 and not lit else "l"
    if d < RING_INNER:
        return "g"
    if d < RING_OUTER - 1.1:
        return "h" if lit else "s"
    if d < RING_OUTER:
        return "k"

    h = dist_to_segment(px, py, HANDLE_FROM, HANDLE_TO)
    if h < HANDLE_RADIUS - 0.9:
        # The lit edge runs along the handle's upper-right side.
        return "y" if (px - py) > 0.6 else "o"
    if h < HANDLE_RADIUS - 0.2:
        return "n"
    if h < HANDLE_RADIUS + 0.6:
        return "k"
    return " "


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources" / "mainicon.xpm"
    rows = ["".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    used = [c for c in PALETTE if any(c in row for row in rows) or c == " "]
    lines = ["/* XPM */", "static const char *mainicon[] = {",
             f'"{SIZE} {SIZE} {len(used)} 1",']
    lines += [f'"{c} c {PALETTE[c]}",' for c in used]
    lines += [f'"{row}",' for row in rows[:-1]] + [f'"{rows[-1]}"', "};"]
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// A square picture as 32-bit ARGB values (0xAARRGGBB, alpha not premultiplied),
// row by row from the top: what tools/png_pixels.py writes from a picture file.
struct IconPixels
{
    int width;
    int height;
    const std::uint32_t *pixels;
};

// The application icon in its small sizes (16 to 64 pixels), 32 x 32 its own
// picture (the resource ":/icons/mainicon.xpm"). Written at build time.
extern const IconPixels kApplicationIconPixels[];
extern const std::size_t kApplicationIconPixelsCount;

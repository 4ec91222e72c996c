// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QPainter>

#include <stdexcept>
#include <vector>

// An operation refused by the platform layer (image sizes, replacing images).
// what() is the German text (UTF-8) that the error box shows.
class EInvalidOperation : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Equally sized images with one mask each, drawn normal, transparent or
// blended half and half with a colour. Width and Height are the images' size
// as drawn; an image may carry more pixels than that (its devicePixelRatio),
// so that it is drawn at a screen's full resolution.
class TImageList
{
public:
    enum DrawStyle {
        ildNormal = 0,      // the image; masked pixels in the background colour (left alone for clNone)
        ildTransparent = 1, // masked pixels leave the painter's content unchanged
        ildBlend50 = 4,     // as normal, then each unmasked pixel is the mean of image and blend colour
    };

    // Throws EInvalidOperation("Ungültige Bildgröße") for width < 1, height < 1
    // or height > 32768.
    TImageList(int width, int height);
    virtual ~TImageList();
    TImageList(const TImageList &) = delete;
    TImageList &operator=(const TImageList &) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }

    // Appends a blank (black, opaque) image; returns its index.
    int Add();
    // Overwrites image index with the top-left Width() x Height() part of
    // image, measured in image's devicePixelRatio: at a ratio of 2 that part
    // has twice as many pixels each way, and they are all kept. A null mask
    // makes it opaque; otherwise the white pixels of mask (which has image's
    // pixel size) are the transparent ones. An image narrower or lower than the
    // list's images throws EInvalidOperation("Ungültige Bildgröße"); a bad index
    // or an image that cannot be converted throws EInvalidOperation("Bild kann nicht ersetzt werden").
    void Replace(int index, const QImage &image, const QImage &mask = QImage());
    // As Replace, with a mask in which exactly the pixels of maskColor are transparent.
    void ReplaceMasked(int index, const QImage &image, TColor maskColor);

    // Draws the dx x dy part from the top-left corner of image index at (x, y);
    // dx or dy of 0, or beyond the image, mean the whole width or height.
    // background and blend are resolved with ColorToRGB; clNone means none.
    void Draw(QPainter &painter, int index, int x, int y, int dx, int dy, DrawStyle style, TColor background = clNone,
              TColor blend = clNone) const;

    // Image index as stored (Format_RGB32, with its devicePixelRatio) and its
    // transparency at (x, y) of the drawn size: true where masked.
    QImage Image(int index) const;
    bool IsMasked(int index, int x, int y) const;

private:
    struct Entry
    {
        QImage pixels; // Format_RGB32
        QImage masked; // Format_ARGB32_Premultiplied with alpha 0 where masked; null when opaque
    };
    const Entry &entry(int index) const;
    // The list's image size in the pixels of an image with that ratio.
    QSize pixelSize(qreal ratio) const;
    void checkSize(const QImage &image) const;
    void store(int index, const QImage &image, const QImage &transparentWhere);

    int m_width;
    int m_height;
    std::vector<Entry> m_images;
};

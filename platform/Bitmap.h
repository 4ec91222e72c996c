// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QString>

#include <functional>

// A picture over QImage that tells its owner when its content changes:
// OnChange runs after every change made through this class (Assign, the loads,
// Changed). It has no device handle, so Dormant does nothing.
class TBitmap
{
public:
    TBitmap() = default;
    explicit TBitmap(const QImage &image);
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }

    // The pixels. Loaded pictures are held as Format_RGB32 (or
    // Format_ARGB32_Premultiplied when they carry alpha).
    const QImage &Image() const { return m_image; }

    // Takes a copy of source's picture; nullptr (or itself) is allowed: nullptr
    // leaves the bitmap empty. Fires OnChange in every case.
    void Assign(const TBitmap *source);
    // Replaces the picture; fires OnChange.
    void LoadFromImage(const QImage &image);
    // Loads a picture file or Qt resource (":/..."); when it cannot be read the
    // bitmap becomes empty and false is returned. Fires OnChange either way.
    bool LoadFromFile(const QString &path);

    // The colour of the bottom-left pixel; clWhite for a monochrome picture,
    // clNone for an empty bitmap.
    TColor TransparentColor() const;

    // Would release the device handle; a QImage has none, the pixels stay.
    void Dormant() { }

    // Runs OnChange; for callers that changed the picture some other way.
    void Changed();

    std::function<void(TBitmap *sender)> OnChange;

private:
    QImage m_image;
};

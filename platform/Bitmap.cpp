// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bitmap.h"

namespace {

// Pictures handed in from outside pass through normalised(), which leaves an empty image, a 1-bit
// one, RGB32 or premultiplied ARGB32. Assign() copies m_image as it is, since the source holds one
// of these already. The picture is replaced before Changed() runs, so an OnChange handler sees the
// new content.
QImage normalised(const QImage &image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

TBitmap::TBitmap(const QImage &image) : m_image(normalised(image)) { }

void TBitmap::Assign(const TBitmap *source)
{
    if (source != this)
        m_image = source ? source->m_image : QImage();
    Changed();
}

void TBitmap::LoadFromImage(const QImage &image)
{
    m_image = normalised(image);
    Changed();
}

bool TBitmap::LoadFromFile(const QString &path)
{
    m_image = normalised(QImage(path));
    Changed();
    return !m_image.isNull();
}

TColor TBitmap::TransparentColor() const
{
    if (m_image.isNull())
        return clNone;
    // Answered before any pixel is read, so a monochrome picture gives clWhite even where its
    // bottom-left pixel is black.
    if (m_image.format() == QImage::Format_Mono || m_image.format() == QImage::Format_MonoLSB)
        return clWhite;
    return ColorFromQColor(m_image.pixelColor(0, m_image.height() - 1));
}

void TBitmap::Changed()
{
    if (OnChange)
        OnChange(this);
}

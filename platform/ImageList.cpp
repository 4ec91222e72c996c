// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageList.h"

#include <algorithm>

namespace {

const char *const invalidSize = "Ungültige Bildgröße";
const char *const cannotReplace = "Bild kann nicht ersetzt werden";

// A one-bit picture of `size`, set where `source` has the colour `key` (alpha ignored).
QImage pixelsOfColour(const QImage &source, const QSize &size, QRgb key)
{
    // One bit per pixel, 1 for a match. `source` must cover `size`, which the callers check first.
    QImage where(size, QImage::Format_Mono);
    where.fill(0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((source.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF))
                where.setPixel(x, y, 1);
    return where;
}

} // namespace

TImageList::TImageList(int width, int height) : m_width(width), m_height(height)
{
    if (width < 1 || height < 1 || height > 32768)
        throw EInvalidOperation(invalidSize);
}

TImageList::~TImageList() = default;

int TImageList::Add()
{
    // The new entry is an opaque black placeholder at ratio 1; the returned index is what
    // Replace() and ReplaceMasked() take to fill it.
    Entry blank;
    blank.pixels = QImage(m_width, m_height, QImage::Format_RGB32);
    blank.pixels.fill(Qt::black);
    m_images.push_back(std::move(blank));
    return Count() - 1;
}

// The bounds check shared by store(), Draw(), Image() and IsMasked().
const TImageList::Entry &TImageList::entry(int index) const
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(cannotReplace);
    return m_images[size_t(index)];
}

// The list's size in an image's own pixels: 16 x 16 at ratio 1.5 is 24 x 24. Neither side falls
// below 1.
QSize TImageList::pixelSize(qreal ratio) const
{
    return QSize(std::max(1, qRound(m_width * ratio)), std::max(1, qRound(m_height * ratio)));
}

// A larger image passes, as store() crops it; a null image fails, because at least one pixel is
// needed each way.
void TImageList::checkSize(const QImage &image) const
{
    const QSize needed = pixelSize(image.devicePixelRatio());
    if (image.width() < needed.width() || image.height() < needed.height())
        throw EInvalidOperation(invalidSize);
}

void TImageList::store(int index, const QImage &image, const QImage &transparentWhere)
{
    entry(index); // a bad index cannot be replaced
    checkSize(image);
    const qreal ratio = image.devicePixelRatio();
    const QSize size = pixelSize(ratio);
    // Built aside and moved in at the end, so that a throw on the way leaves the old entry as it
    // was.
    Entry stored;
    // Keeps the top left part. RGB32 drops the image's own alpha, so transparency comes from
    // `transparentWhere` alone.
    stored.pixels = image.copy(QRect(QPoint(0, 0), size)).convertToFormat(QImage::Format_RGB32);
    if (stored.pixels.isNull())
        throw EInvalidOperation(cannotReplace);
    // Draw() and IsMasked() read the ratio back from here to turn list units into pixels.
    stored.pixels.setDevicePixelRatio(ratio);
    if (!transparentWhere.isNull()) {
        // A second copy carries the transparency, while `pixels` stays opaque for Image(). Without
        // a mask `masked` stays null, which marks the entry as unmasked.
        stored.masked = stored.pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        stored.masked.setDevicePixelRatio(ratio);
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(stored.masked.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (transparentWhere.pixelIndex(x, y) != 0)
                    line[x] = 0;
            }
        }
    }
    m_images[size_t(index)] = std::move(stored);
}

void TImageList::Replace(int index, const QImage &image, const QImage &mask)
{
    QImage transparentWhere;
    // White in the mask means transparent, any other colour opaque. The mask is measured by the
    // image's ratio, not its own: for a 16 x 16 list and an image at ratio 2 it needs 32 x 32
    // pixels. A null mask makes the entry opaque.
    if (!mask.isNull()) {
        const QSize size = pixelSize(image.devicePixelRatio());
        if (mask.width() < size.width() || mask.height() < size.height())
            throw EInvalidOperation(invalidSize);
        transparentWhere = pixelsOfColour(mask, size, qRgb(255, 255, 255));
    }
    store(index, image, transparentWhere);
}

void TImageList::ReplaceMasked(int index, const QImage &image, TColor maskColor)
{
    // Checked here as well as in store(), because the colour search reads the image's pixels
    // before store() runs.
    checkSize(image);
    store(index, image, pixelsOfColour(image, pixelSize(image.devicePixelRatio()), ColorToRGB(maskColor).rgb()));
}

void TImageList::Draw(QPainter &painter, int index, int x, int y, int dx, int dy, DrawStyle style, TColor background,
                      TColor blend) const
{
    const Entry &image = entry(index);
    // A smaller dx or dy cuts the picture off instead of scaling it; zero, negative or too large
    // means the full side.
    const int width = (dx <= 0 || dx > m_width) ? m_width : dx;
    const int height = (dy <= 0 || dy > m_height) ? m_height : dy;
    const QRect target(x, y, width, height);
    // The same part in the image's own pixels, which may be more than drawn.
    const qreal ratio = image.pixels.devicePixelRatio();
    // With a width of 10 at ratio 1.5, 15 source pixels are drawn onto 10 units.
    const QRect part(0, 0, std::min(image.pixels.width(), qRound(width * ratio)),
                     std::min(image.pixels.height(), qRound(height * ratio)));

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Only a masked entry lets the background show, so an unmasked one needs no fill.
    if (style != ildTransparent && !image.masked.isNull() && background != clNone)
        painter.fillRect(target, ColorToRGB(background));

    const QImage &source = image.masked.isNull() ? image.pixels : image.masked;
    if (style == ildBlend50 && blend != clNone) {
        // The mean of image and blend colour, pixel by pixel; masked pixels stay masked.
        const QRgb with = ColorToRGB(blend).rgb();
        // A copy, so that blending leaves the stored entry alone. Its pixels have alpha 0 or 255,
        // so the premultiplied channels are the plain colours and can be averaged directly: red
        // 200 with 100 gives 150.
        QImage blended = source.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < blended.height(); ++row) {
            auto *line = reinterpret_cast<QRgb *>(blended.scanLine(row));
            for (int col = 0; col < blended.width(); ++col) {
                if (qAlpha(line[col]) == 0)
                    continue;
                line[col] = qRgb((qRed(line[col]) + qRed(with)) / 2, (qGreen(line[col]) + qGreen(with)) / 2,
                                 (qBlue(line[col]) + qBlue(with)) / 2);
            }
        }
        // `blended` is already cut to `part`, so all of it is drawn.
        painter.drawImage(QRectF(target), blended, QRectF(blended.rect()));
    } else {
        painter.drawImage(QRectF(target), source, QRectF(part));
    }
    painter.restore();
}

QImage TImageList::Image(int index) const
{
    // Masked places keep their original colours here; the transparency is not included.
    return entry(index).pixels;
}

bool TImageList::IsMasked(int index, int x, int y) const
{
    const Entry &image = entry(index);
    const qreal ratio = image.pixels.devicePixelRatio();
    // x and y are in list units and are cut down to whole pixels: 5 at ratio 1.5 reads pixel 7. An
    // unmasked entry gives false everywhere.
    return !image.masked.isNull() && qAlpha(image.masked.pixel(int(x * ratio), int(y * ratio))) == 0;
}

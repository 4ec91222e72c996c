#include "platform/ImageList.h"

namespace {

const char *const invalidSize = "Ungültige Bildgröße";
const char *const cannotReplace = "Bild kann nicht ersetzt werden";

} // namespace

TImageList::TImageList(int width, int height) : m_width(width), m_height(height)
{
    if (width < 1 || height < 1 || height > 32768)
        throw EInvalidOperation(invalidSize);
}

TImageList::~TImageList() = default;

int TImageList::Add()
{
    Entry blank;
    blank.pixels = QImage(m_width, m_height, QImage::Format_RGB32);
    blank.pixels.fill(Qt::black);
    m_images.push_back(std::move(blank));
    return Count() - 1;
}

const TImageList::Entry &TImageList::entry(int index) const
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(cannotReplace);
    return m_images[size_t(index)];
}

void TImageList::store(int index, const QImage &image, const QImage &transparentWhere)
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(cannotReplace);
    if (image.width() < m_width || image.height() < m_height)
        throw EInvalidOperation(invalidSize);
    Entry stored;
    stored.pixels = image.copy(0, 0, m_width, m_height).convertToFormat(QImage::Format_RGB32);
    if (stored.pixels.isNull())
        throw EInvalidOperation(cannotReplace);
    if (!transparentWhere.isNull()) {
        stored.masked = stored.pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < m_height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(stored.masked.scanLine(y));
            for (int x = 0; x < m_width; ++x) {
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
    if (!mask.isNull()) {
        if (mask.width() < m_width || mask.height() < m_height)
            throw EInvalidOperation(invalidSize);
        transparentWhere = QImage(m_width, m_height, QImage::Format_Mono);
        transparentWhere.fill(0);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if ((mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    transparentWhere.setPixel(x, y, 1);
    }
    store(index, image, transparentWhere);
}

void TImageList::ReplaceMasked(int index, const QImage &image, TColor maskColor)
{
    if (image.width() < m_width || image.height() < m_height)
        throw EInvalidOperation(invalidSize);
    const QRgb key = ColorToRGB(maskColor).rgb() & 0xFFFFFF;
    QImage transparentWhere(m_width, m_height, QImage::Format_Mono);
    transparentWhere.fill(0);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == key)
                transparentWhere.setPixel(x, y, 1);
    store(index, image, transparentWhere);
}

void TImageList::Draw(QPainter &painter, int index, int x, int y, int dx, int dy, DrawStyle style,
                      TColor background, TColor blend) const
{
    const Entry &image = entry(index);
    const int width = (dx <= 0 || dx > m_width) ? m_width : dx;
    const int height = (dy <= 0 || dy > m_height) ? m_height : dy;
    const QRect part(0, 0, width, height);

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (style != ildTransparent && !image.masked.isNull() && background != clNone)
        painter.fillRect(QRect(x, y, width, height), ColorToRGB(background));

    const QImage &source = image.masked.isNull() ? image.pixels : image.masked;
    if (style == ildBlend50 && blend != clNone) {
        // The mean of image and blend colour, pixel by pixel; masked pixels stay masked.
        const QRgb with = ColorToRGB(blend).rgb();
        QImage blended = source.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < height; ++row) {
            auto *line = reinterpret_cast<QRgb *>(blended.scanLine(row));
            for (int col = 0; col < width; ++col) {
                if (qAlpha(line[col]) == 0)
                    continue;
                line[col] = qRgb((qRed(line[col]) + qRed(with)) / 2, (qGreen(line[col]) + qGreen(with)) / 2,
                                 (qBlue(line[col]) + qBlue(with)) / 2);
            }
        }
        painter.drawImage(QPoint(x, y), blended);
    } else {
        painter.drawImage(QPoint(x, y), source, part);
    }
    painter.restore();
}

QImage TImageList::Image(int index) const
{
    return entry(index).pixels;
}

bool TImageList::IsMasked(int index, int x, int y) const
{
    const Entry &image = entry(index);
    return !image.masked.isNull() && qAlpha(image.masked.pixel(x, y)) == 0;
}

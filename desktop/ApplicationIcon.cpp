// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/ApplicationIcon.h"

#include "desktop/IconPixels.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The large sizes, for a launcher or a switcher that asks for them: PNG files,
// decoded on request. They are not among the sizes the icon offers, since X11
// takes every size offered for each window: decoding them there would cost
// more start-up time than the whole icon did, and as pixel tables their 320 KB
// would stay in the program's memory. Docks and switchers find them in the
// icon theme through the desktop entry.
constexpr int kPngPictureSizes[] = {128, 256};

// The picture of one size: over the table built into the program, where
// nothing is decoded or copied until it is painted or made into a pixmap, or
// decoded from its PNG file.
QImage pictureOfSize(const QSize &size)
{
    const IconPixels *end = kApplicationIconPixels + kApplicationIconPixelsCount;
    const IconPixels *found = std::find_if(kApplicationIconPixels, end, [&](const IconPixels &picture) {
        return QSize(picture.width, picture.height) == size;
    });
    if (found == end) // one of kPngPictureSizes: bestSize() names no other
        return QImage(QStringLiteral(":/icons/steuerlupe-%1.png").arg(size.width()))
            .convertToFormat(QImage::Format_ARGB32);
    return QImage(reinterpret_cast<const uchar *>(found->pixels), found->width, found->height,
                  found->width * int(sizeof(*found->pixels)), QImage::Format_ARGB32);
}

// The sizes offered to window systems (16 to 64 pixels), smallest first.
QList<QSize> offeredSizes()
{
    QList<QSize> sizes;
    for (std::size_t i = 0; i < kApplicationIconPixelsCount; ++i)
        sizes.append(QSize(kApplicationIconPixels[i].width, kApplicationIconPixels[i].height));
    std::sort(sizes.begin(), sizes.end(), [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    return sizes;
}

// Every size drawn, smallest first.
QList<QSize> pictureSizes()
{
    QList<QSize> sizes = offeredSizes();
    for (const int size : kPngPictureSizes)
        sizes.append(QSize(size, size));
    return sizes;
}

// The smallest picture at least as large as asked for, else the largest.
QSize bestSize(const QSize &wanted)
{
    const QList<QSize> sizes = pictureSizes();
    const auto fits = std::find_if(sizes.cbegin(), sizes.cend(), [&](const QSize &size) {
        return size.width() >= wanted.width() && size.height() >= wanted.height();
    });
    return fits != sizes.cend() ? *fits : sizes.back();
}

class ApplicationIconEngine : public QIconEngine
{
public:
    QIconEngine *clone() const override { return new ApplicationIconEngine; }

    QString key() const override { return QStringLiteral("SteuerlupeApplicationIcon"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return offeredSizes(); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QSize best = bestSize(size);
        return best.width() > size.width() || best.height() > size.height() ? best.scaled(size, Qt::KeepAspectRatio)
                                                                            : best;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage picture = pictureOfSize(bestSize(size));
        const QSize actual = actualSize(size, mode, state);
        if (picture.size() != actual)
            picture = picture.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap result = QPixmap::fromImage(picture);
        // Disabled and selected looks as the style draws them for any icon.
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
};

} // namespace

QIcon ApplicationIcon()
{
    return QIcon(new ApplicationIconEngine);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ShadLab.h"

#include "platform/FontSize.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// Removes the characters with codes 0 to 32 from both ends.
QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// The text before the last blank that is not its first character, or nothing.
// Only the blank itself counts: tabs and line breaks stay inside words.
QString dropLastWord(const QString &text)
{
    for (qsizetype i = text.size() - 1; i >= 1; --i) {
        if (text.at(i) == u' ')
            return text.left(i);
    }
    return QString();
}

// The size `text` takes when drawn into `rect` with `flags`, as DT_CALCRECT
// measures: a single word wider than the box comes out wider.
QRect measureText(const QFont &font, const QRect &rect, int flags, const QString &text)
{
    return QFontMetrics(font).boundingRect(rect, flags, text);
}

// Shrinks and then cuts `text` until it fits into `box`.
TShadowLabel::Fit fitText(const QFont &font, const QRect &box, int flags, const QString &text)
{
    TShadowLabel::Fit fit{text, font, PointSizeOf(font)};
    const auto fits = [&](const QString &candidate) {
        const QRect measured = measureText(fit.font, box, flags, candidate);
        return measured.width() <= box.width() && measured.height() <= box.height();
    };

    bool fitting = fits(fit.text);
    while (!fitting && fit.pointSize > TShadowLabel::MinPointSize) {
        --fit.pointSize;
        SetPointSize(fit.font, fit.pointSize);
        fitting = fits(fit.text);
    }

    QString suffix;
    while (!fitting && !fit.text.isEmpty()) {
        fit.text = dropLastWord(trimControls(fit.text));
        suffix = fit.text.isEmpty() ? QStringLiteral("...") : QStringLiteral(" ...");
        fitting = fits(fit.text + suffix);
    }
    fit.text += suffix;
    return fit;
}

} // namespace

TShadowLabel::TShadowLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(120, 30);
    setText(QStringLiteral("ShadowLabel"));
}

void TShadowLabel::setShadow(int shadow)
{
    if (shadow == m_shadow)
        return;
    m_shadow = shadow;
    repaint();
}

void TShadowLabel::setShadowColor(TColor color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    repaint();
}

void TShadowLabel::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

void TShadowLabel::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    adjustBounds();
    update();
}

TShadowLabel::TAlignment TShadowLabel::Alignment() const
{
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return taRightJustify;
    if (horizontal & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

void TShadowLabel::setTextAlignment(TAlignment alignment)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == taRightJustify)
        horizontal = Qt::AlignRight;
    else if (alignment == taCenter)
        horizontal = Qt::AlignHCenter;
    QLabel::setAlignment((this->alignment() & Qt::AlignVertical_Mask) | horizontal);
}

TShadowLabel::TTextLayout TShadowLabel::Layout() const
{
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignVCenter)
        return tlCenter;
    if (vertical & Qt::AlignBottom)
        return tlBottom;
    return tlTop;
}

void TShadowLabel::setTextLayout(TTextLayout layout)
{
    Qt::Alignment vertical = Qt::AlignTop;
    if (layout == tlCenter)
        vertical = Qt::AlignVCenter;
    else if (layout == tlBottom)
        vertical = Qt::AlignBottom;
    QLabel::setAlignment((alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void TShadowLabel::setText(const QString &text)
{
    QLabel::setText(text);
    adjustBounds();
}

void TShadowLabel::setWordWrap(bool on)
{
    if (on == wordWrap())
        return;
    QLabel::setWordWrap(on);
    adjustBounds();
}

int TShadowLabel::drawFlags() const
{
    int flags = Qt::TextExpandTabs | Qt::TextShowMnemonic;
    switch (Alignment()) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

TShadowLabel::Fit TShadowLabel::fittedText() const
{
    const QString lines = captionToText(text());
    if (m_autoSize)
        return Fit{lines, font(), PointSizeOf(font())};
    return fitText(font(), rect(), drawFlags(), lines);
}

QString TShadowLabel::captionToText(const QString &caption)
{
    QString lines = caption;
    lines.replace(u'|', QStringLiteral("\r\n"));
    return lines;
}

int TShadowLabel::verticalOffset(TTextLayout layout, int boxHeight, int textHeight)
{
    const int spare = boxHeight - textHeight;
    switch (layout) {
    case tlTop:
        return 0;
    case tlCenter:
        return std::max(0, spare / 2);
    case tlBottom:
        return std::max(0, spare);
    }
    return 0;
}

void TShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Always left-to-right paragraphs; Qt would otherwise guess the direction from the text.
    painter.setLayoutDirection(Qt::LeftToRight);

    QRect box = rect();
    const int boxHeight = box.height();
    // The active colour group throughout: a disabled label looks like an enabled one.
    if (!m_transparent)
        painter.fillRect(box, palette().color(QPalette::Active, backgroundRole()));

    const int flags = drawFlags();
    const Fit fit = fittedText();
    painter.setFont(fit.font);

    const TTextLayout layout = Layout();
    if (layout != tlTop) {
        const int textHeight = measureText(fit.font, box, flags, fit.text).height();
        box.translate(0, verticalOffset(layout, boxHeight, textHeight));
    }

    // Without Qt::TextDontClip each drawText is clipped to its own rectangle.
    if (m_shadow > 0) {
        painter.setPen(ColorToRGB(m_shadowColor));
        painter.drawText(box.translated(m_shadow, m_shadow), flags, fit.text);
    }
    painter.setPen(palette().color(QPalette::Active, foregroundRole()));
    painter.drawText(box, flags, fit.text);
}

void TShadowLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustBounds();
}

void TShadowLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    // The caption is measured as it stands: a "|" is an ordinary character here.
    // Its own size, left-aligned from the box's corner: glyph widths are
    // fractional, and a centred or right-aligned text's rounded edges would
    // make the size depend on the old box's width.
    const int flags = (drawFlags() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    const QRect measured = measureText(font(), QRect(0, 0, width(), height()), flags, text());
    if (wordWrap())
        resize(width(), measured.height());
    else
        resize(measured.size());
}

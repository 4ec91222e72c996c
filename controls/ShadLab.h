// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class QEvent;
class QPaintEvent;

// A label that paints its caption itself: "|" starts a new line, a caption too
// large for the box is drawn smaller (down to 7 points) and then cut at whole
// words with " ...", and the text can have a drop shadow offset right and down.
// Everything else (mouse, buddy shortcut, focus) is QLabel's.
class TShadowLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int Shadow READ Shadow WRITE setShadow)
    Q_PROPERTY(TColor ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setTextAlignment)
    Q_PROPERTY(TTextLayout Layout READ Layout WRITE setTextLayout)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    // QLabel's own names, routed through the setters that keep the auto size.
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

    // What one paint draws: the text after line breaks, shrinking and cutting,
    // the font it is drawn in, and that font's size in whole points.
    struct Fit
    {
        QString text;
        QFont font;
        int pointSize = 0;
    };

    static constexpr int MinPointSize = 7;

    explicit TShadowLabel(QWidget *parent = nullptr);

    int Shadow() const { return m_shadow; }
    void setShadow(int shadow);
    TColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(TColor color);

    // When off, the label's box is filled with its background colour (the
    // active colour group's backgroundRole() colour) before the text is drawn.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // When on, the label sizes itself to its caption whenever the caption,
    // the font or the word wrap changes; nothing is then shrunk or cut.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Horizontal and vertical placement; both are kept in QLabel::alignment().
    TAlignment Alignment() const;
    void setTextAlignment(TAlignment alignment);
    TTextLayout Layout() const;
    void setTextLayout(TTextLayout layout);

    // Hides QLabel::setWordWrap to keep the auto size; a call through a QLabel* skips it (Qt has no hook).
    void setWordWrap(bool on);

    // Seams for tests, the parts of one paint:
    // the flags the label draws and measures with (its alignment, expanded
    // tabs, "&" as the mnemonic prefix, and word wrap when on),
    int drawFlags() const;
    // what the next paint will draw in the current box,
    Fit fittedText() const;
    // the caption with every "|" replaced by a line break (CR LF),
    static QString captionToText(const QString &caption);
    // and how far the text moves down: never up, the centre offset truncated.
    static int verticalOffset(TTextLayout layout, int boxHeight, int textHeight);

public slots:
    // Hides QLabel::setText to keep the auto size; a call through a QLabel* skips it (Qt has no hook).
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void adjustBounds();

    int m_shadow = 1;
    TColor m_shadowColor = clBlack;
    bool m_transparent = false;
    bool m_autoSize = true;
};

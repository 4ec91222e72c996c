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
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(TTextLayout Layout READ Layout WRITE setLayout)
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
    void setAlignment(TAlignment alignment);
    using QLabel::setAlignment;
    TTextLayout Layout() const;
    void setLayout(TTextLayout layout);
    using QWidget::setLayout;

    void setWordWrap(bool on);

    // The flags the label draws and measures with: its alignment, expanded
    // tabs, "&" as the mnemonic prefix, and word wrap when on.
    int drawFlags() const;
    // What the next paint will draw in the current box.
    Fit fittedText() const;

    // The caption with every "|" replaced by a line break (CR LF).
    static QString captionToText(const QString &caption);
    // The size `text` takes when drawn into `rect` with `flags`.
    static QRect measureText(const QFont &font, const QRect &rect, int flags, const QString &text);
    // The working size of a font in whole points (pixel sizes at 96 dpi).
    static int pointSizeOf(const QFont &font);
    // Shrinks and then cuts `text` until it fits into `box`.
    static Fit fitText(const QFont &font, const QRect &box, int flags, const QString &text);
    // How far the text moves down: never up, the centre offset truncated.
    static int verticalOffset(TTextLayout layout, int boxHeight, int textHeight);

public slots:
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

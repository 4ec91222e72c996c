// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ButtonGlyph.h"
#include "controls/ButtonKinds.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/DialogButtons.h"

#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <memory>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;

// Stored and streamed with the button; nothing in its painting reads it.
enum TButtonStyle : quint8 {
    bsAutoDetect = 0,
    bsWin31 = 1,
    bsNew = 2,
};

// A push button that paints itself: the style's button frame, a face in its
// own Color, the glyph stretched over the face and the caption with a drop
// shadow (both by its TButtonGlyph), and while it is the active button a focus
// rectangle and, pressed, a dark outline. A Kind presets Default, Cancel,
// ModalResult and a ready-made glyph; bkHelp and bkClose act on their own when
// clicked.
class TBitBtn2 : public TButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(TBitBtnKind Kind READ Kind WRITE setKind)
    // A window description gives the picture as a pixmap (a resource path or a file).
    Q_PROPERTY(QPixmap Glyph READ GlyphPicture WRITE setGlyph)
    Q_PROPERTY(int Margin READ Margin WRITE setMargin)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(TButtonStyle Style READ Style WRITE setStoredStyle)
    Q_PROPERTY(int Style3D READ Style3D WRITE setStyle3D)
    Q_PROPERTY(int Shadow READ Shadow WRITE setShadow)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool Checked READ Checked WRITE setCheckedLook)
    Q_PROPERTY(TColor SelColor READ SelColor WRITE setSelColor)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)

public:
    explicit TBitBtn2(QWidget *parent = nullptr);
    ~TBitBtn2() override;

    // Reading applies the kind's check: once Default, Cancel or ModalResult
    // differ from the kind's values, or a glyph was assigned since the kind
    // was set, it reads bkCustom and stays so.
    TBitBtnKind Kind();
    void setKind(TBitBtnKind kind);

    // The glyph picture, owned by the button. Changing its content repaints
    // and leaves Kind alone; setGlyph takes a copy and counts as a new glyph.
    TBitmap *Glyph() const;
    void setGlyph(const TBitmap *glyph);
    // The same picture as a pixmap, for window descriptions.
    QPixmap GlyphPicture() const;
    void setGlyph(const QPixmap &picture);

    int Margin() const { return m_glyphMargin; }
    void setMargin(int margin);
    int NumGlyphs() const;
    void setNumGlyphs(int numGlyphs);
    TButtonStyle Style() const { return m_storedStyle; }
    void setStoredStyle(TButtonStyle style);
    int Style3D() const { return m_storedStyle3D; }
    void setStyle3D(int style3D);
    int Shadow() const { return m_shadowOffset; }
    void setShadow(int shadow);
    bool Transparent() const { return m_glyphTransparent; }
    void setTransparent(bool transparent);
    bool Checked() const;
    // Draws the glyph checked; named apart from QAbstractButton::setChecked, a slot of another meaning.
    void setCheckedLook(bool checked);
    TColor SelColor() const;
    void setSelColor(TColor color);
    TColor Color() const { return m_faceColor; }
    void setColor(TColor color);

    // Drawn as the active button: focus rectangle, and the dark outline when pressed.
    bool ActiveLook() const { return m_activeLook; }

    // bkHelp asks for the help topic of the nearest control that has one,
    // bkClose closes the window; otherwise, and when those find nothing, the
    // plain click.
    void Click() override;

protected:
    void SetButtonStyle(bool active) override;
    bool hasOwnClick() const override;

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void paintButton();
    int helpTopic() const;
    QWidget *parentForm() const;

    bool m_inDestruction = false;
    int m_shadowOffset = 1;
    bool m_glyphTransparent = false;
    std::unique_ptr<TButtonGlyph> m_glyphPainter;
    TButtonStyle m_storedStyle = bsAutoDetect;
    TBitBtnKind m_storedKind = bkCustom;
    int m_glyphMargin = 0;
    bool m_activeLook = false;
    bool m_glyphAssigned = false;
    TColor m_faceColor = clBtnFace;
    int m_storedStyle3D = 2;
    bool m_handleMade = false;
};

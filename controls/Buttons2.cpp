// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Buttons2.h"

#include "platform/ErrorBox.h"
#include "platform/Help.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <array>

namespace {

// What a kind sets on the button.
struct KindPreset
{
    bool isDefault;
    bool cancel;
    TModalResult modalResult;
};

constexpr std::array<KindPreset, KindCount> kindPresets{{
    {false, false, mrNone},   // bkCustom: sets nothing
    {true, false, mrOk},      // bkOK
    {false, true, mrCancel},  // bkCancel
    {false, false, mrNone},   // bkHelp
    {true, false, mrYes},     // bkYes
    {false, true, mrNo},      // bkNo
    {false, false, mrNone},   // bkClose
    {false, false, mrAbort},  // bkAbort
    {false, false, mrRetry},  // bkRetry
    {false, false, mrIgnore}, // bkIgnore
    {false, false, mrAll},    // bkAll
}};

// The width of the style frame's edge inside which the face is filled.
constexpr int frameEdge = 2;

} // namespace

TBitBtn2::TBitBtn2(QWidget *parent) : TButton(parent), m_glyphPainter(std::make_unique<TButtonGlyph>())
{
    m_glyphPainter->OnChange = [this](TButtonGlyph *) { update(); };
}

TBitBtn2::~TBitBtn2()
{
    m_inDestruction = true;
    m_glyphPainter.reset();
}

TBitBtnKind TBitBtn2::Kind()
{
    if (m_storedKind == bkCustom)
        return bkCustom;
    const KindPreset &preset = kindPresets[m_storedKind];
    if (Default() != preset.isDefault || Cancel() != preset.cancel || ModalResult() != preset.modalResult
        || m_glyphAssigned)
        m_storedKind = bkCustom;
    return m_storedKind;
}

void TBitBtn2::setKind(TBitBtnKind kind)
{
    if (kind == m_storedKind || kind >= KindCount)
        return;
    if (kind == bkCustom) {
        m_storedKind = bkCustom;
        update();
        return;
    }
    const KindPreset &preset = kindPresets[kind];
    setDefault(preset.isDefault);
    setCancel(preset.cancel);
    setModalResult(preset.modalResult);
    m_glyphPainter->AssignGlyph(KindGlyph(kind));
    setNumGlyphs(2);
    m_glyphAssigned = false;
    m_storedKind = kind;
    update();
}

TBitmap *TBitBtn2::Glyph() const
{
    return m_glyphPainter->GlyphBitmap();
}

void TBitBtn2::setGlyph(const TBitmap *glyph)
{
    m_glyphPainter->AssignGlyph(glyph);
    m_glyphAssigned = true;
    update();
}

QPixmap TBitBtn2::GlyphPicture() const
{
    return QPixmap::fromImage(Glyph()->Image());
}

void TBitBtn2::setGlyph(const QPixmap &picture)
{
    const TBitmap glyph(picture.toImage());
    setGlyph(&glyph);
}

void TBitBtn2::setMargin(int margin)
{
    if (margin == m_glyphMargin || margin < -1)
        return;
    m_glyphMargin = margin;
    update();
}

int TBitBtn2::NumGlyphs() const
{
    return m_glyphPainter->NumGlyphs();
}

void TBitBtn2::setNumGlyphs(int numGlyphs)
{
    if (numGlyphs > 4)
        numGlyphs = 4;
    if (numGlyphs == m_glyphPainter->NumGlyphs())
        return;
    m_glyphPainter->ChangeNumGlyphs(numGlyphs);
    update();
}

void TBitBtn2::setStoredStyle(TButtonStyle style)
{
    if (style == m_storedStyle)
        return;
    m_storedStyle = style;
    update();
}

void TBitBtn2::setStyle3D(int style3D)
{
    if (style3D == m_storedStyle3D)
        return;
    m_storedStyle3D = style3D;
    update();
}

void TBitBtn2::setShadow(int shadow)
{
    if (shadow == m_shadowOffset)
        return;
    m_shadowOffset = shadow;
    update();
}

void TBitBtn2::setTransparent(bool transparent)
{
    if (transparent == m_glyphTransparent)
        return;
    m_glyphTransparent = transparent;
    // The state images are made again with the new transparency.
    setGlyph(Glyph());
    update();
}

bool TBitBtn2::Checked() const
{
    return m_glyphPainter->Checked();
}

void TBitBtn2::setCheckedLook(bool checked)
{
    if (checked == m_glyphPainter->Checked())
        return;
    m_glyphPainter->SetChecked(checked);
    update();
}

TColor TBitBtn2::SelColor() const
{
    return m_glyphPainter->SelColor();
}

void TBitBtn2::setSelColor(TColor color)
{
    if (color == m_glyphPainter->SelColor())
        return;
    m_glyphPainter->SetSelColor(color);
    update();
}

void TBitBtn2::setColor(TColor color)
{
    m_faceColor = color;
    update();
}

int TBitBtn2::helpTopic() const
{
    for (const QWidget *control = this; control; control = control->isWindow() ? nullptr : control->parentWidget())
        if (const int topic = Help::contextOf(control))
            return topic;
    return 0;
}

QWidget *TBitBtn2::parentForm() const
{
    return isWindow() ? nullptr : window();
}

bool TBitBtn2::hasOwnClick() const
{
    return (m_storedKind == bkHelp && helpTopic() != 0) || (m_storedKind == bkClose && parentForm());
}

void TBitBtn2::Click()
{
    if (!isEnabled())
        return;
    // The kind last set decides, not what Kind would read now.
    if (m_storedKind == bkHelp) {
        if (const int topic = helpTopic()) {
            Help::HelpContext(topic);
            return;
        }
    } else if (m_storedKind == bkClose) {
        if (QWidget *form = parentForm()) {
            // A dialog ends with mrCancel whatever ModalResult is.
            form->close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn2::SetButtonStyle(bool active)
{
    if (active == m_activeLook)
        return;
    m_activeLook = active;
    repaint();
}

void TBitBtn2::paintEvent(QPaintEvent *)
{
    if (m_inDestruction)
        return;
    guarded([this] { paintButton(); });
}

void TBitBtn2::paintButton()
{
    QPainter canvas(this);
    // System colours as the button's window fixes them, or else as the desktop gives them.
    const QPalette &systemColours = window()->palette();
    const QRect client = rect();
    const bool down = isDown();
    const TGlyphState state = !isEnabled() ? gsDisabled : down ? gsDown : gsUp;

    // Outlines run through the middle of their pixel row, so that on a screen
    // of higher density they still fill whole pixels on every side alike.
    const QRectF edge = QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5);

    // The dark outline belongs to the pressed look only: released, the frame
    // covers the whole client area, and a rounded style frame would leave
    // corners of it showing.
    if (down && (m_activeLook || hasFocus())) {
        canvas.setPen(QPen(ColorToRGB(clWindowFrame, systemColours), 1));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(edge);
    }
    if (down) {
        canvas.setPen(QPen(ColorToRGB(clBtnShadow, systemColours), 1));
        canvas.setBrush(ColorToRGB(m_faceColor, systemColours));
        canvas.drawRect(edge.adjusted(1, 1, -1, -1));
    } else {
        // The frame alone: focus and hover are shown by this button's own looks.
        QStyleOptionButton frame;
        frame.initFrom(this);
        frame.rect = client;
        frame.features = QStyleOptionButton::None;
        frame.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        frame.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &frame, &canvas, this);
        // The face covers the inside of the frame's edge and one pixel of the
        // edge at the top and the left, as the frame's light edge is one pixel.
        const QRect inside = client.adjusted(frameEdge, frameEdge, -frameEdge, -frameEdge);
        canvas.fillRect(inside.adjusted(-1, -1, 0, 0), ColorToRGB(m_faceColor, systemColours));
    }

    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::ButtonText));
    canvas.setBrush(Qt::NoBrush);
    QRect textBounds;
    m_glyphPainter->PaintContent(canvas, client, text(), m_glyphMargin, state, m_shadowOffset, m_glyphTransparent,
                                 m_storedStyle3D, textBounds);

    if (m_activeLook) {
        QStyleOptionFocusRect focusRect;
        focusRect.initFrom(this);
        focusRect.rect = client.adjusted(3, 3, -3, -3);
        focusRect.backgroundColor = ColorToRGB(m_faceColor, systemColours);
        // Styles that show focus only after keyboard use must draw it here:
        // the active look alone decides.
        focusRect.state |= QStyle::State_KeyboardFocusChange;
        // An outline only: styles that also fill their focus frame would tint face and glyph.
        canvas.setClipRegion(QRegion(focusRect.rect) - QRegion(focusRect.rect.adjusted(1, 1, -1, -1)));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusRect, &canvas, this);
    }
}

void TBitBtn2::resizeEvent(QResizeEvent *e)
{
    TButton::resizeEvent(e);
    // Through the Glyph setter, so that the state images are made again at the new size.
    setGlyph(Glyph());
    update();
}

void TBitBtn2::showEvent(QShowEvent *e)
{
    TButton::showEvent(e);
    if (m_handleMade)
        return;
    m_handleMade = true;
    const TGlyphState state = isEnabled() ? gsUp : gsDisabled;
    guarded([&] {
        m_glyphPainter->BuildStateImage(state, width() - 3, height() - 3, m_glyphTransparent, devicePixelRatio());
    });
}

void TBitBtn2::changeEvent(QEvent *e)
{
    TButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        update();
}

void TBitBtn2::keyPressEvent(QKeyEvent *e)
{
    // Enter on the focused button clicks it; with a modifier it is no dialog key either.
    if (isPlainEnter(e) && hasFocus()) {
        e->accept();
        guarded([this] { Click(); });
        return;
    }
    TButton::keyPressEvent(e);
}

void TBitBtn2::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double click is a press of its own: two clicks.
    mousePressEvent(e);
}

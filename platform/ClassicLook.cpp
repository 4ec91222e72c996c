// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClassicLook.h"

#include "platform/Color.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

// The classic looks, on top of the desktop's style.
class ClassicLook : public QProxyStyle
{
public:
    // QWidget::setStyle() takes no ownership, so this parent link is what frees the style,
    // together with the owner's other children.
    explicit ClassicLook(QObject *owner) { setParent(owner); }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // QLineEdit copies this metric into its option's lineWidth, so 1 both sets the room kept
        // for the border and lets PE_PanelLineEdit draw it.
        if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit *>(widget))
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelLineEdit: {
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            // A field with its frame switched off comes with lineWidth 0 and gets the fill alone.
            if (frame && frame->lineWidth > 0)
                drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            return;
        }
        // For a rect of 100 x 20 at the origin the path runs from 0.5 to 99.5 and from 0.5 to
        // 19.5, so the one-unit pen covers just the outermost pixels inside the rect.
        case PE_FrameLineEdit:
            painter->save();
            // The window-frame colour of the field's window, which may fix its colours.
            painter->setPen(ColorToRGB(clWindowFrame, widget ? widget->window()->palette() : option->palette));
            painter->setBrush(Qt::NoBrush);
            // On half-pixel lines, so that the border is even at any scale factor.
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        // The frame is all that gets painted here, so a box with a caption or a check box must go
        // to the base style. The cast gives null for the options of other controls.
        if (control == CC_GroupBox && box && box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox)) {
            const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
            // Sunken, with line width 1 and no middle line: a dark line with a light one beside
            // it, which looks etched.
            qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control == CC_GroupBox && sub == SC_GroupBoxFrame && box && box->text.isEmpty()) {
            QRect frame = option->rect;
            // Only the top edge moves, so the frame gets shorter: a font height of 16 puts the top
            // at 16 / 2 - 1 = 7. The value replaces the old top, which fits an option rect that
            // starts at 0.
            frame.setTop(option->fontMetrics.height() / 2 - 1);
            return frame;
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

} // namespace

void ApplyClassicLook(QWidget *root)
{
    auto *look = new ClassicLook(root);
    // Finds nested children too, but only those that exist now, and not root itself. Each widget
    // is given the style directly, because setStyle() on a parent does not reach its children.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QGroupBox *>(widget))
            widget->setStyle(look);
    }
}

QPalette ClassicPalette()
{
    const QColor window(Qt::white);
    const QColor windowText(Qt::black);
    const QColor face(212, 208, 200);
    const QColor shadow(128, 128, 128);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::WindowText, windowText);
        palette.setColor(group, QPalette::Base, window);
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::Text, windowText);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::ButtonText, windowText);
        palette.setColor(group, QPalette::BrightText, window);
        palette.setColor(group, QPalette::Light, window);
        palette.setColor(group, QPalette::Midlight, face);
        palette.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        palette.setColor(group, QPalette::Dark, shadow);
        palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, window);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, windowText);
        palette.setColor(group, QPalette::PlaceholderText, shadow);
    }
    // Has to follow the loop, which sets these three roles to black in the Disabled group as well.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, shadow);
    return palette;
}

// resolve() goes by whether a role was set, not by its colour: a window that set only a yellow
// Window role keeps it and gets white Base and black Text from the classic palette.
void ApplyClassicColours(QWidget *window)
{
    // The roles the window's description set win over the classic ones.
    window->setPalette(window->palette().resolve(ClassicPalette()));
}

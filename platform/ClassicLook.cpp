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
    explicit ClassicLook(QObject *owner) { setParent(owner); }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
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
            if (frame && frame->lineWidth > 0)
                drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            return;
        }
        case PE_FrameLineEdit:
            painter->save();
            painter->setPen(ColorToRGB(clWindowFrame));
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
        if (control == CC_GroupBox && box && box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox)) {
            const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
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
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QGroupBox *>(widget))
            widget->setStyle(look);
    }
}

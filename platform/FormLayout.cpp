/*
 * Applies the pixel heights that widgets carry as a dynamic property, and centres a window by its
 * outer frame.
 */
#include "platform/FormLayout.h"

#include <QFont>
#include <QList>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

void ApplyFontPixelSizes(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren() leaves out the root itself.
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        // Starting from the present font keeps its family and weight.
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

void PlaceInMiddleOfScreen(QWidget *window)
{
    const QScreen *target = window->screen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    // A frame 600 wide in an area 1920 wide starts 660 from its left; one wider than the area
    // starts at its edge.
    const QSize outer = window->frameGeometry().size();
    // move() places the frame's top left corner.
    window->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                 area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PixelFont.h"

#include <QFont>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <utility>

// Copies each widget's current font, changes only its pixel size and sets it again, so family and
// weight survive; widgets without the property are left alone.
void ApplyFontPixelSizes(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren() searches all levels but leaves out root itself.
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

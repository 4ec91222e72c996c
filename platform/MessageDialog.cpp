// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageDialog.h"

#include "platform/WindowPlacement.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QWidget>

namespace MessageDialog {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

// A message box that places itself in the middle of its screen instead of
// over its owner.
class ScreenCentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // Here, after the box has worked out its size.
        if (!event->spontaneous())
            CentreOnScreen(this);
    }
};

} // namespace

void showError(const QString &text, QWidget *owner)
{
    const QString caption = QStringLiteral("Fehler");
    if (handler()) {
        handler()(caption, text);
        return;
    }
    ScreenCentredBox box(QMessageBox::Critical, caption, text, QMessageBox::NoButton, owner);
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MessageDialog

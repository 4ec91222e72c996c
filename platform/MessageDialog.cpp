#include "platform/MessageDialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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
        if (event->spontaneous())
            return;
        QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
};

} // namespace

void showError(const QString &text, QWidget *owner, int helpContext)
{
    Q_UNUSED(helpContext); // no help system: a topic would show nothing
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

namespace ErrorBox {
namespace {

Handler &handler()
{
    static Handler h;
    return h;
}

// The application title; Qt's display name is the application name unless set.
QString caption()
{
    return QGuiApplication::applicationDisplayName();
}

void present(const QString &text)
{
    if (handler()) {
        handler()(caption(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption(), text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

QString textFor(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void show(const QString &message)
{
    // A fault raised while the box is up (its own event loop dispatches the
    // window's events) waits until the open box is closed.
    static bool open = false;
    static QStringList pending;
    pending.append(textFor(message));
    if (open)
        return;
    open = true;
    while (!pending.isEmpty()) {
        const QString text = pending.takeFirst();
        present(text);
    }
    open = false;
}

void show(const std::exception &fault)
{
    show(QString::fromUtf8(fault.what()));
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace ErrorBox

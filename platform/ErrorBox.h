// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

// The application's error box: where a fault that ends an event handler is
// reported. It works under any QApplication; the application object only sets
// the caption through QGuiApplication::applicationDisplayName().
namespace ErrorBox {

// The text the box shows for a fault: its message, followed by "." when the
// code of its last character is above that of ".".
QString textFor(const QString &message);

// Shows the error box for a fault (caption: the application title, stop icon,
// one OK button). Only one box is shown at a time: a fault raised while a box
// is open is shown after it closes.
void show(const std::exception &fault);
void show(const QString &message);

// Tests capture the text instead of showing a modal box. An empty handler
// restores the real box.
using Handler = std::function<void(const QString &caption, const QString &text)>;
void setHandler(Handler handler);

} // namespace ErrorBox

// Runs an event handler's body; a fault that escapes it ends the body and is
// shown in the error box, and the program goes on. Qt's own frames are built
// without exceptions, so every slot or event override that can fault runs its
// body through this.
template<typename Body>
void guarded(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &fault) {
        ErrorBox::show(fault);
    } catch (...) {
        ErrorBox::show(QStringLiteral("Unbekannter Fehler"));
    }
}

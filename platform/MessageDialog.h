// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The platform's standard message dialog of the error kind: caption "Fehler",
// stop icon, one button "OK" that is both the default and the cancel button,
// centred on the screen, modal. It returns when the user has closed it.
namespace MessageDialog {

// Shows the error dialog over `owner` (which takes no input while it is up)
// and waits until it is closed. It has no help topic.
void showError(const QString &text, QWidget *owner = nullptr);

// Tests capture caption and text instead of showing a modal dialog. An empty
// handler restores the real dialog.
using Handler = std::function<void(const QString &caption, const QString &text)>;
void setHandler(Handler handler);

} // namespace MessageDialog

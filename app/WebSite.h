// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The maker's web host, as both link labels show it.
QString MakerWebHost();

// Hands a document or web address to the desktop's default handler and
// returns at once; tells the user in an error dialog when nothing can open it
// (the desktop's answer may come a moment later, from the event loop). The
// dialog belongs to the window that asked, or to `mainWindow` when none is active.
void ShellOpen(const QString &document, QWidget *mainWindow);

// Opens the maker's web site in the user's browser, for the link labels of
// both windows; `mainWindow` is the calculator's main window.
void OpenMakerWebSite(QWidget *mainWindow);

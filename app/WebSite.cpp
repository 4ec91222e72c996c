// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WebSite.h"

#include "desktop/DesktopOpener.h"
#include "platform/MessageDialog.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

QString MakerWebHost()
{
    return QStringLiteral("www.steuerlupe.example");
}

void ShellOpen(const QString &document, QWidget *mainWindow)
{
    // The refusal belongs to the window that asked, so that it shows above the
    // about box (which stays on top) and the focus returns there afterwards.
    QPointer<QWidget> owner = mainWindow;
    QPointer<QWidget> asking = QApplication::activeWindow() ? QApplication::activeWindow() : mainWindow;
    DesktopOpener::open(QUrl::fromUserInput(document), [document, asking, owner] {
        MessageDialog::showError(QStringLiteral("Die Datei \"") + document
                                     + QStringLiteral("\" kann nicht geöffnet werden. Sie benötigen einen Webbrowser "
                                                      "(z.B. Internet Explorer) um dieses Dokument anzusehen."),
                                 asking ? asking.data() : owner.data());
    });
}

void OpenMakerWebSite(QWidget *mainWindow)
{
    ShellOpen(QStringLiteral("http://") + MakerWebHost() + QStringLiteral("/?srcid=steuerlupe"), mainWindow);
}

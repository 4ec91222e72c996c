// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: the calculator's two windows as stock Qt shows them.
// Their descriptions are the program's own, each promoted control turned back
// into the Qt class it extends (tools/stock_ui.py, at build time), so this
// window follows every change of the real ones. It starts as the program
// does, with the same content: the title, the icon in the same sizes, Qt's
// German texts, the fonts at their pixel sizes, the link texts, the labels
// sized to their texts, the about box built beside the main window with its
// pictures, the main window shown in the middle of the screen. Nothing of
// the program's own code but the one helper that sets the pixel sizes.
#include "platform/PixelFont.h"
#include "ui_haupt.h"
#include "ui_info.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTranslator>

namespace {

void sizeLabelsToTheirTexts(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->property("autoSize").toBool())
            label->adjustSize();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Steuerlupe"));
    app.setDesktopFileName(QStringLiteral(STEUERLUPE_APP_ID));
    QIcon icon(QStringLiteral(":/icons/mainicon.xpm"));
    for (const int size : {16, 24, 48, 64})
        icon.addFile(QStringLiteral(":/icons/steuerlupe-%1.png").arg(size));
    app.setWindowIcon(icon);
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    QMainWindow window;
    Ui::TForm1 form;
    form.setupUi(&window);
    ApplyFontPixelSizes(&window);
    form.Label19->setText(QStringLiteral(STEUERLUPE_WEB_HOST));
    sizeLabelsToTheirTexts(&window);
    form.centralwidget->setFixedSize(546, 503);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    QDialog box(&window);
    Ui::TInfoBox about;
    about.setupUi(&box);
    ApplyFontPixelSizes(&box);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    box.setFixedSize(570, 384);
    about.Label1->setText(QStringLiteral(STEUERLUPE_WEB_HOST));
    about.LogoImg->setPixmap(icon.pixmap(32, 32));

    window.adjustSize();
    window.move(window.screen()->availableGeometry().center() - window.frameGeometry().center());
    window.show();
    return app.exec();
}

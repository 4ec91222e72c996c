// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a bare Qt Widgets window with a menu bar of two
// actions, three line edits and a label, its client area as large as the
// calculator's (546 x 503), so that both hold the same window pixels.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addAction(QStringLiteral("&Beenden"), &window, &QWidget::close);
    window.menuBar()->addAction(QStringLiteral("&Info"));
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    for (int i = 0; i < 3; ++i)
        layout->addWidget(new QLineEdit(central));
    layout->addWidget(new QLabel(QStringLiteral("Ergebnis"), central));
    central->setFixedSize(546, 503);
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}

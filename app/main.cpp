#include "platform/Arith.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    InitArithmeticUnit();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Steuerlupe"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Steuerlupe - Rechner zur Mehrwertsteuererhöhung"));
    window.resize(546, 503);
    window.show();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haupt.h"
#include "app/info.h"
#include "desktop/Application.h"
#include "desktop/DisplayConnection.h"
#include "desktop/FontConfigWarmUp.h"
#include "desktop/WindowSystem.h"
#include "numbers/Arith.h"
#include "platform/Locale.h"

// Sets up arithmetic and the decimal separator before the windows, because showing form1 already
// recalculates, then runs the event loop.
int main(int argc, char *argv[])
{
    FontConfigWarmUp fontConfig;
    InitArithmeticUnit();
    ReadDecimalSeparator();
#if defined(Q_OS_LINUX)
    ChooseWindowSystem(argc, argv);
#endif
    DisplayConnection connection;
    Application app(argc, argv);
    connection.established();
    fontConfig.finished();
    TForm1 form1;
    // Declared after its parent so that it is destroyed first; otherwise form1 would delete a
    // stack object.
    TInfoBox infoBox(&form1);
    form1.show();
    return app.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// The application's help: reached by topic number only. It does nothing until
// a handler is set (the application object or a test sets one).
namespace Help {

// Asks the help for a topic.
void HelpContext(int topic);

// The handler that answers HelpContext; an empty handler makes it do nothing again.
using Handler = std::function<void(int topic)>;
void setHandler(Handler handler);

// A control's help topic: its "HelpContext" property (a dynamic property that
// any widget can carry, set in code or in a window description), 0 for none.
int contextOf(const QWidget *control);
void setContext(QWidget *control, int topic);

} // namespace Help

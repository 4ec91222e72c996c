// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// The mouse-down event of a control that has none of its own (a label):
// `handler` runs whenever any mouse button goes down on `control`, at the
// press, also for the second press of a double click. It lives as long as
// the control.
void ConnectMouseDown(QWidget *control, std::function<void()> handler);

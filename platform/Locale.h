// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

// The decimal separator of the user's locale: the first character of its
// decimal symbol, "." where it gives none. Read at first use and again by
// ReadDecimalSeparator(), which the application object (desktop/Application)
// alone calls when the system announces a locale change.
QChar DecimalSeparator();
void ReadDecimalSeparator();
// Overrides the separator until the next ReadDecimalSeparator() (tests, tools).
void SetDecimalSeparator(QChar separator);

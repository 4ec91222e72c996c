// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Windows: passes the system's notice of changed regional settings
// (WM_SETTINGCHANGE with "intl", broadcast to every top-level window) on to
// the application as QEvent::LocaleChange. A hidden top-level window of its
// own receives it, whatever Qt platform runs and whether any window is shown.
class RegionalSettingsWatch : public QObject
{
public:
    explicit RegionalSettingsWatch(QObject *parent);
    ~RegionalSettingsWatch() override;

private:
    void *m_window = nullptr; // HWND
};

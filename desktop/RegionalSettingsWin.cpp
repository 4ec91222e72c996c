// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/RegionalSettingsWin.h"

#include <QCoreApplication>
#include <QEvent>

#include <qt_windows.h>

#include <cwchar>

namespace {

// The constructor registers a window class and creates one window of it. Messages to that window
// then reach watchProc, which turns a matching one into an event for the application object.
const wchar_t kWindowClass[] = L"SteuerlupeRegionalSettingsWatch";

LRESULT CALLBACK watchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message may come with a null lParam, so that is tested before the text is compared.
    if (message == WM_SETTINGCHANGE && lParam && std::wcscmp(reinterpret_cast<const wchar_t *>(lParam), L"intl") == 0) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QCoreApplication::postEvent(app, new QEvent(QEvent::LocaleChange));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

RegionalSettingsWatch::RegionalSettingsWatch(QObject *parent) : QObject(parent)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = watchProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass); // fails harmlessly when a second watch registers it again
    // A top-level window, never shown: message-only windows get no broadcasts.
    m_window =
        CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

RegionalSettingsWatch::~RegionalSettingsWatch()
{
    // Null when creation failed. Windows lets only the creating thread destroy a window.
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
}

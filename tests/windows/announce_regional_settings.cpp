// SPDX-License-Identifier: GPL-3.0-or-later
// Changes the user's decimal symbol as the regional settings dialog does and
// announces it to every window (WM_SETTINGCHANGE with "intl"), unless
// --quiet is given. Usage: announce_regional_settings <symbol> [--quiet]
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <decimal symbol> [--quiet]\n", argv[0]);
        return 2;
    }
    const bool quiet = argc > 2 && std::strcmp(argv[2], "--quiet") == 0;
    if (RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", REG_SZ, argv[1],
                        DWORD(std::strlen(argv[1]) + 1))
        != ERROR_SUCCESS)
        return 1;
    if (!quiet) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"), SMTO_ABORTIFHUNG,
                            5000, &result);
    }
    return 0;
}

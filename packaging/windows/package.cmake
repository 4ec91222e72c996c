# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program as users get it: an installer (cpack -G NSIS) and a
# portable ZIP archive (cpack -G ZIP), both from the install rules below.
# The folder holds the program and everything it needs beside it, the way Qt
# looks for it there without a qt.conf:
#   steuerlupe.exe, Qt6Core/Gui/Widgets.dll, the MinGW run-time DLLs,
#   platforms/qwindows.dll, styles/qwindowsvistastyle.dll,
#   translations/qtbase_de.qm (Qt's German texts; Application looks there).
# Nothing else: no image format plugins (the icon is XPM, which Qt reads
# itself), no test library, no other platforms.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${STEUERLUPE_QT_GERMAN} DESTINATION translations)

# The compiler's run-time DLLs: the stripped copies that come with Qt where
# it has them (built by the same compiler), the compiler's own otherwise.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  if(EXISTS ${STEUERLUPE_QT_ROOT}/bin/${dll})
    set(path ${STEUERLUPE_QT_ROOT}/bin/${dll})
  else()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "The run-time DLL ${dll} was not found")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Steuerlupe)
set(CPACK_PACKAGE_VERSION ${STEUERLUPE_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rechner zur Mehrwertsteuererhöhung")
set(CPACK_PACKAGE_VENDOR Steuerlupe)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Steuerlupe)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Steuerlupe)
# Steuerlupe-VERSION-win64-setup.exe and Steuerlupe-VERSION-win64.zip
# (packaging/windows/generator.cmake names each), the ZIP with one folder inside.
set(CPACK_PACKAGE_FILE_NAME Steuerlupe-${STEUERLUPE_VERSION_TEXT}-win64)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/generator.cmake)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# The folder itself is the installation, not a /usr inside it.
set(CPACK_PACKAGING_INSTALL_PREFIX "")

# The installer: a script of our own (packaging/windows/NSIS.template.in):
# German, for the user who runs it without administrator rights, into
# %LOCALAPPDATA%\Programs\Steuerlupe, a Start menu entry, and the uninstaller
# under "Apps" in the user's part of the registry.
list(PREPEND CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_PACKAGE_NAME Steuerlupe)
set(CPACK_NSIS_DISPLAY_NAME Steuerlupe)
set(CPACK_NSIS_MUI_ICON ${STEUERLUPE_ICON_ICO})
set(CPACK_NSIS_MUI_UNIICON ${STEUERLUPE_ICON_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT "https://www.steuerlupe.example/")
set(CPACK_NSIS_CONTACT "info@steuerlupe.example")

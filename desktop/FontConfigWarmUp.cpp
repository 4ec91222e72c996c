// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FontConfigWarmUp.h"

#include <QtGlobal>

#include <system_error>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

using InitFunction = int (*)();

// fontconfig's FcInit(), from the copy Qt's GUI library brought into the
// process: the program does not link fontconfig itself, and where Qt was
// built without it there is nothing to read ahead.
InitFunction fontConfigInit()
{
#if defined(Q_OS_LINUX)
    void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    auto init = reinterpret_cast<InitFunction>(dlsym(library, "FcInit"));
    // The library stays loaded: Qt holds it too.
    dlclose(library);
    return init;
#else
    return nullptr;
#endif
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
    const InitFunction init = fontConfigInit();
    if (!init)
        return;
    try {
        m_reader = std::thread(init);
        m_readsAhead = true;
    } catch (const std::system_error &) {
        // No thread to be had (a process limit): Qt reads it when needed.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    finished();
}

void FontConfigWarmUp::finished()
{
    if (!m_reader.joinable())
        return;
    m_reader.join();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, in milliseconds, how long it took until a
// top-level window whose title contains the given text was mapped (or the
// window manager's frame around it), and the program's resident memory one
// second later, all of it and its own part (KiB).
// Usage: map_timer <title-part> <program> [args...]
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ResidentMemory.h"

namespace {

bool titleContains(Display *display, Window window, const char *part)
{
    char *name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool found = std::strstr(name, part) != nullptr;
    XFree(name);
    return found;
}

// A window manager maps its frame around the program's window; the frame is
// what the root window sees mapped, and the title is on its child.
bool windowOrChildTitled(Display *display, Window window, const char *part)
{
    if (titleContains(display, window, part))
        return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = titleContains(display, children[i], part);
    if (children)
        XFree(children);
    return found;
}

// A window may be gone by the time its title is asked for (wine maps and
// destroys helper windows of its own): that is no failure of the timing.
int ignoreVanishedWindows(Display *, XErrorEvent *error)
{
    if (error->error_code == BadWindow)
        return 0;
    std::fprintf(stderr, "X error %d\n", error->error_code);
    std::_Exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title-part> <program> [args...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreVanishedWindows);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }

    double mappedMs = -1;
    while (mappedMs < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && windowOrChildTitled(display, event.xmap.window, argv[1]))
            mappedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = memoryKb(child, "VmRSS");
    const long own = memoryKb(child, "RssAnon");
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld %ld\n", mappedMs, rss, own);
    return 0;
}

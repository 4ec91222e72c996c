// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program as a Wayland client and reports, in milliseconds, how long
// it took until it handed the compositor its first frame (the first commit of
// a surface with a buffer attached), and the program's resident memory one
// second later, all of it and its own part (KiB). The client's own protocol
// log (WAYLAND_DEBUG=client, on its standard error) tells when that happens;
// a client cannot see another's surfaces, so no outside watcher could.
// Usage: frame_timer <program> [args...]   (needs WAYLAND_DISPLAY)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "ResidentMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

// "... -> wl_surface@17.attach(wl_buffer@30, 0, 0)" gives "wl_surface@17"
// (libwayland 1.23 and later write "wl_surface#17", "wl_buffer#30").
std::string attachedSurface(const std::string &line)
{
    const auto attach = line.find(".attach(wl_buffer");
    if (attach == std::string::npos)
        return {};
    const auto start = line.rfind(' ', attach);
    return line.substr(start == std::string::npos ? 0 : start + 1, attach - (start + 1));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [args...]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "no Wayland display\n");
        return 2;
    }
    int log[2];
    if (pipe(log) != 0)
        return 2;

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(log[1], STDERR_FILENO);
        close(log[0]);
        close(log[1]);
        setenv("WAYLAND_DEBUG", "client", 1);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    close(log[1]);

    // Lines are read as they come; after the first frame the log is still
    // drained, so that the client never waits on a full pipe.
    double frameMs = -1;
    std::string pending, surface;
    Clock::time_point deadline = start + std::chrono::seconds(30);
    char buffer[4096];
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait{log[0], POLLIN, 0};
        if (poll(&wait, 1, int(left)) <= 0)
            continue;
        const ssize_t got = read(log[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        if (frameMs >= 0)
            continue;
        pending.append(buffer, size_t(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (surface.empty()) {
                surface = attachedSurface(line);
            } else if (line.find(surface + ".commit()") != std::string::npos) {
                frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                deadline = Clock::now() + std::chrono::seconds(1);
                break;
            }
        }
    }
    const long rss = memoryKb(child, "VmRSS");
    const long own = memoryKb(child, "RssAnon");
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    close(log[0]);
    if (frameMs < 0) {
        std::fprintf(stderr, "no frame from %s in 30 s\n", argv[1]);
        return 1;
    }
    std::printf("%.1f %ld %ld\n", frameMs, rss, own);
    return 0;
}

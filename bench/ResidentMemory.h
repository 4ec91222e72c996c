// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <string>

#include <sys/types.h>

// A figure of a process's memory in KiB from /proc/PID/status, -1 when it
// cannot be read: "VmRSS" all that is resident, "RssAnon" the part that is the
// process's own (heap, stacks, written data), without the pages of files it
// maps, which it shares with every process that maps them.
inline long memoryKb(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = field + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return -1;
}

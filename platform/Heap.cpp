// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Heap.h"

// (The C library's headers say whether it is glibc.)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void UseOneHeapForAllThreads()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

int HeapCount()
{
#if defined(__GLIBC__)
    // malloc_info() describes each heap ("arena") as one <heap nr="N"> element.
    char *text = nullptr;
    std::size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    if (!out)
        return 0;
    const bool written = malloc_info(0, out) == 0;
    std::fclose(out);
    int heaps = 0;
    for (const char *at = text; written && (at = std::strstr(at, "<heap nr=")); ++at)
        ++heaps;
    std::free(text);
    return heaps;
#else
    return 0;
#endif
}

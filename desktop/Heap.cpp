// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Heap.h"

// (The C library's headers say whether it is glibc.)
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void UseOneHeapForAllThreads()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

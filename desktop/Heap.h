// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets every thread of the program allocate from the one heap of the main
// thread. The C library (glibc) would give each new thread a heap of its own,
// and keep pages of each resident, for threads that allocate little and
// seldom at the same time: fontconfig's read-ahead, Qt's X event reader and
// its D-Bus connection. Call it first thing in main(), before any thread
// starts; elsewhere it does nothing.
void UseOneHeapForAllThreads();

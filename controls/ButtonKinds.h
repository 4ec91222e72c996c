// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Bitmap.h"

#include <QString>
#include <QtGlobal>

// The button kinds; all but bkCustom come with a ready-made glyph.
enum TBitBtnKind : quint8 {
    bkCustom = 0,
    bkOK = 1,
    bkCancel = 2,
    bkHelp = 3,
    bkYes = 4,
    bkNo = 5,
    bkClose = 6,
    bkAbort = 7,
    bkRetry = 8,
    bkIgnore = 9,
    bkAll = 10,
};
inline constexpr int KindCount = 11;

// The resource of a kind's glyph (":/glyphs/BBOK.bmp" ...); empty for bkCustom.
QString KindGlyphResource(TBitBtnKind kind);

// The ready-made glyph of a kind: two 18-pixel cells (normal, disabled) on an
// olive background. Loaded at its first use and kept, owned by the store, until
// the end of the run; the same object every time. Empty for bkCustom or a
// resource that cannot be loaded. Callers copy it and never free it.
const TBitmap *KindGlyph(TBitBtnKind kind);

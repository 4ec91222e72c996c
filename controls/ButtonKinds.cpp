// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonKinds.h"

#include <array>
#include <memory>

QString KindGlyphResource(TBitBtnKind kind)
{
    // Indexed by the kind's value, so the order must follow TBitBtnKind; the null entry stands for
    // bkCustom.
    static const char *const names[KindCount] = {nullptr,   "BBOK",    "BBCANCEL", "BBHELP",   "BBYES", "BBNO",
                                                 "BBCLOSE", "BBABORT", "BBRETRY",  "BBIGNORE", "BBALL"};
    const int index = int(kind);
    if (index < 0 || index >= KindCount || !names[index])
        return QString();
    return QStringLiteral(":/glyphs/%1.bmp").arg(QLatin1String(names[index]));
}

const TBitmap *KindGlyph(TBitBtnKind kind)
{
    static std::array<std::unique_ptr<TBitmap>, KindCount> KindGlyphs;
    // A value outside the kinds has no glyph, as bkCustom.
    const int index = (int(kind) < KindCount) ? int(kind) : int(bkCustom);
    auto &entry = KindGlyphs[size_t(index)];
    // The entry is filled before loading is tried, so a picture that fails to load stays an empty
    // bitmap and is not tried again. Holding it by pointer keeps its address the same for all
    // callers.
    if (!entry) {
        entry = std::make_unique<TBitmap>();
        const QString resource = KindGlyphResource(TBitBtnKind(index));
        if (!resource.isEmpty())
            entry->LoadFromFile(resource);
    }
    return entry.get();
}

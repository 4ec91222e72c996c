#pragma once

#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/ImageList.h"

#include <QImage>
#include <QtGlobal>

#include <memory>
#include <vector>

// An image list of one image size that hands out numbered slots: a released
// slot is overwritten by the next image stored, and images are never removed.
class TGlyphList : public TImageList
{
public:
    // Throws EInvalidOperation("Ungültige Bildgröße") for a size the image list refuses.
    TGlyphList(int width, int height);
    ~TGlyphList() override;

    // Bit i is set while image i is in use; always as many bits as images.
    const std::vector<bool> &UsedSlots() const { return m_usedSlots; }
    // Images stored and not yet released.
    int UsedCount() const { return m_usedCount; }

    // Store image (its top-left Width() x Height() part) in the lowest free slot
    // and return the slot. A null mask stores it opaque. When storing fails the
    // slot is free again, UsedCount is unchanged and the error passes on.
    int StoreImage(const QImage &image, const QImage &mask = QImage());
    // As StoreImage, transparent exactly where the pixels have maskColor.
    int StoreMaskedImage(const QImage &image, TColor maskColor);
    // Gives a slot back; a slot that is already free (or out of range) changes nothing.
    void ReleaseSlot(int index);

private:
    int ClaimSlot();
    template<typename Write>
    int store(Write &&write);

    std::vector<bool> m_usedSlots;
    int m_usedCount = 0;
};

// The glyph lists, at most one per image size, in the order they were made.
class TGlyphCache
{
public:
    TGlyphCache();
    ~TGlyphCache();
    TGlyphCache(const TGlyphCache &) = delete;
    TGlyphCache &operator=(const TGlyphCache &) = delete;

    const std::vector<std::unique_ptr<TGlyphList>> &Lists() const { return m_lists; }

    // The list for that size, made (and appended) if there is none. A size the
    // image list refuses throws EInvalidOperation("Ungültige Bildgröße") and
    // leaves Lists unchanged.
    TGlyphList *ListForSize(int width, int height);
    // A holder gives its list back: freed when no slot of it is in use, kept
    // otherwise. nullptr does nothing.
    void ReleaseList(TGlyphList *list);
    bool IsEmpty() const { return m_lists.empty(); }

private:
    std::vector<std::unique_ptr<TGlyphList>> m_lists;
};

// The process-wide cache of the glyph painters, or nullptr while there is none.
// TButtonGlyph creates it (EnsureSharedGlyphCache) and frees it from its
// destructor when it holds no list (FreeSharedGlyphCacheIfEmpty); nothing else does.
TGlyphCache *SharedGlyphCache();
TGlyphCache &EnsureSharedGlyphCache();
void FreeSharedGlyphCacheIfEmpty();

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

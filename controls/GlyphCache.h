// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Color.h"
#include "platform/ImageList.h"

#include <QImage>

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

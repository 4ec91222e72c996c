// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphCache.h"

#include <algorithm>

// Keeps images in per-size lists of reusable numbered slots, with one lazily made cache shared by
// the process. Storing claims a slot, writes the image and then counts it; releasing only clears
// the mark, so the image stays until overwritten. The counts decide when a list may be freed, and
// an empty set of lists decides when the shared cache may go.
TGlyphList::TGlyphList(int width, int height) : TImageList(width, height) { }

TGlyphList::~TGlyphList() = default;

// Marks the slot but leaves m_usedCount to store. With marks 1,0,1 it returns 1; with 1,1 it
// appends an image.
int TGlyphList::ClaimSlot()
{
    const auto open = std::find(m_usedSlots.begin(), m_usedSlots.end(), false);
    int index = int(open - m_usedSlots.begin());
    if (open == m_usedSlots.end()) {
        index = Add();
        m_usedSlots.resize(size_t(index) + 1, false);
    }
    m_usedSlots[size_t(index)] = true;
    return index;
}

template<typename Write>
int TGlyphList::store(Write &&write)
{
    const int index = ClaimSlot();
    try {
        write(index);
    } catch (...) {
        // The slot goes back, so a failed store leaves the counts as they were.
        m_usedSlots[size_t(index)] = false;
        throw;
    }
    ++m_usedCount;
    return index;
}

int TGlyphList::StoreImage(const QImage &image, const QImage &mask)
{
    return store([&](int index) { Replace(index, image, mask); });
}

int TGlyphList::StoreMaskedImage(const QImage &image, TColor maskColor)
{
    return store([&](int index) { ReplaceMasked(index, image, maskColor); });
}

void TGlyphList::ReleaseSlot(int index)
{
    // A second release of one slot must not lower the count again, or ReleaseList could free a
    // list still in use.
    if (index < 0 || size_t(index) >= m_usedSlots.size() || !m_usedSlots[size_t(index)])
        return;
    m_usedSlots[size_t(index)] = false;
    --m_usedCount;
}

TGlyphCache::TGlyphCache() = default;

TGlyphCache::~TGlyphCache() = default;

TGlyphList *TGlyphCache::ListForSize(int width, int height)
{
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it) {
        if ((*it)->Width() == width && (*it)->Height() == height)
            return it->get();
    }
    // Built before m_lists is touched, so a throwing constructor leaves the cache as it was.
    auto list = std::make_unique<TGlyphList>(width, height);
    m_lists.push_back(std::move(list));
    return m_lists.back().get();
}

void TGlyphCache::ReleaseList(TGlyphList *list)
{
    // The list must still be alive here, as its count is read before the search.
    if (!list || list->UsedCount() != 0)
        return;
    const auto found = std::find_if(m_lists.begin(), m_lists.end(),
                                    [list](const std::unique_ptr<TGlyphList> &held) { return held.get() == list; });
    if (found != m_lists.end())
        m_lists.erase(found);
}

namespace {

// Painters are destroyed before static destruction (they belong to widgets),
// so a cache still here at the end of the run is simply freed with the process.
std::unique_ptr<TGlyphCache> &sharedCache()
{
    static std::unique_ptr<TGlyphCache> cache;
    return cache;
}

} // namespace

TGlyphCache *SharedGlyphCache()
{
    return sharedCache().get();
}

TGlyphCache &EnsureSharedGlyphCache()
{
    auto &cache = sharedCache();
    if (!cache)
        cache = std::make_unique<TGlyphCache>();
    return *cache;
}

void FreeSharedGlyphCacheIfEmpty()
{
    auto &cache = sharedCache();
    // Pointers from SharedGlyphCache dangle after this reset; the next EnsureSharedGlyphCache
    // builds a new cache.
    if (cache && cache->IsEmpty())
        cache.reset();
}

/*
 * Entries sit in buckets by outline address and point into one shared span array. Find scans a
 * single bucket for an equal key; Store appends entries, clearing everything when the budget would
 * be passed.
 */
#include "framework/graphics/GlyphSpanCache.h"

const GlyphSpanCache::Entry* GlyphSpanCache::Find(const GlyphKey& key) const {
    for (const Entry& e : buckets_[BucketOf(key.outline)])
        if (e.key == key) return &e;
    return nullptr;
}

void GlyphSpanCache::Store(const GlyphKey& key, const VecSpan* spans, size_t count, bool definesColours) {
    // Text at ever-changing scales would otherwise grow the cache without end.
    if ((spans_.size() + count) * sizeof(VecSpan) > kBudgetBytes) Clear();
    // A span run larger than the whole 4 MB budget is never stored, even after the clear.
    if (count * sizeof(VecSpan) > kBudgetBytes) return;
    buckets_[BucketOf(key.outline)].push_back({key, uint32_t(spans_.size()), uint32_t(count), definesColours});
    spans_.insert(spans_.end(), spans, spans + count);
    ++entries_;
}

void GlyphSpanCache::Clear() {
    for (auto& bucket : buckets_) bucket.clear();
    spans_.clear();
    entries_ = 0;
}

// The spans of every outline the drawer has rasterised, by outline address and everything that
// shapes the result (sub-pixel phase, scales, strokes, italic, rotation). Emptied whole when it
// passes its budget, and when the fonts whose outlines it points into are freed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/OutlineRasteriser.h"

struct GlyphKey {
    const uint8_t* outline = nullptr;
    int xPhase = 0, yPhase = 0;
    float scaleX = 0, scaleY = 0;
    float stroke1 = 0, stroke2 = 0;
    bool italic = false;
    float rotCos = 1, rotSin = 0;
    bool operator==(const GlyphKey&) const = default;
};

class GlyphSpanCache {
public:
    static constexpr size_t kBuckets = 2039;
    static constexpr size_t kBudgetBytes = 4u << 20;

    struct Entry {
        GlyphKey key;
        uint32_t first = 0;
        uint32_t count = 0;
        bool definesColours = false;  // its outline sets colour slots, which a replay must redo
    };

    const Entry* Find(const GlyphKey& key) const;
    // Copies the spans in; empties the cache first when they would pass the budget.
    void Store(const GlyphKey& key, const VecSpan* spans, size_t count, bool definesColours);
    const VecSpan* Spans(const Entry& entry) const { return spans_.data() + entry.first; }
    void Clear();
    size_t GetEntryCount() const { return entries_; }
    size_t GetByteSize() const { return spans_.size() * sizeof(VecSpan); }

private:
    static size_t BucketOf(const uint8_t* outline) { return reinterpret_cast<uintptr_t>(outline) % kBuckets; }

    std::array<std::vector<Entry>, kBuckets> buckets_;
    std::vector<VecSpan> spans_;
    size_t entries_ = 0;
};

// The layout encoding of window positions and sizes. A position above 40000 is encoded: up to
// 106666 it is centred in the parent (kCenter exactly centred, the rest an offset from there),
// above that it counts back from the parent's far edge (kMax is the far edge). A size above 80000
// stretches to the far edge, less a margin of kMax minus the size. Negative positions count from
// the far edge unless an alignment is given; a negative size ends the window at its position.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr int kLayoutEncoded = 40000;
inline constexpr int kCenter = 80000;
inline constexpr int kLayoutCentredBandEnd = 106666;
inline constexpr int kMax = 160000;

// Alignment bits: where the window stands against its position.
inline constexpr int kHAlignLeft = 0;
inline constexpr int kHAlignCenter = 1;
inline constexpr int kHAlignRight = 2;
inline constexpr int kVAlignTop = 0;
inline constexpr int kVAlignCenter = 4;
inline constexpr int kVAlignBottom = 8;

// The layout values as a window's style gives them; an absent value takes its default (position
// 0, the window's current size, no alignment).
struct TLayoutRequest {
    std::optional<int> x, y, w, h, align;
};

struct TLayoutAxis {
    int position = 0;
    int size = 0;
};

struct TLayoutAxisRule {
    bool hasParent = false;
    bool centreOnPosition = false;
    bool endOnPosition = false;
    // An alignment was given: negative positions stay as they are.
    bool keepNegative = false;
};

// The value, or the nearest end of the range of int.
int SaturateToInt(int64_t value);

// Resolves one axis against the parent's extent on it. Computed in 64 bits; results beyond the
// range of int saturate.
TLayoutAxis ResolveLayoutValue(int position, int size, int parentExtent, const TLayoutAxisRule& rule);

// Integer rectangles and points in pixels: right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Sizes and moves are worked out in 64 bits and saturate: the edges of an extreme rectangle
    // (INT_MIN to INT_MAX) lie further apart than 32 bits hold.
    static constexpr int32_t Saturate(int64_t v) {
        return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    }
    constexpr int32_t Width() const { return Saturate(int64_t(right) - left); }
    constexpr int32_t Height() const { return Saturate(int64_t(bottom) - top); }
    constexpr TRect Offset(int32_t dx, int32_t dy) const {
        return {Saturate(int64_t(left) + dx), Saturate(int64_t(top) + dy), Saturate(int64_t(right) + dx),
                Saturate(int64_t(bottom) + dy)};
    }
    constexpr bool Contains(const TPoint& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // The overlap; empty (possibly inverted) when there is none.
    constexpr TRect Intersect(const TRect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    // The smallest rectangle holding both.
    constexpr TRect Union(const TRect& o) const {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Sums and products of numbers that come from data files (goals, timers, money, tips): worked out
// in 64 bits and clamped to the int range, so that no file can make them wrap.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

inline int32_t AddClamped(int32_t a, int32_t b) { return ClampToInt(int64_t(a) + b); }

// How long until some work is due, in milliseconds: what the event pump's idle pass may sleep for.
#pragma once

#include <cstdint>

// Nothing will fall due by itself: only an event or other work can bring it.
inline constexpr uint32_t kNothingDue = UINT32_MAX;

// From now until a due time on the same millisecond clock; 0 once it has come.
inline uint32_t MillisecondsUntil(uint32_t due, uint32_t now) {
    // Signed, so that the 49-day wrap of the clock still counts as forwards.
    const int32_t left = static_cast<int32_t>(due - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

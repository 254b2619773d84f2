// What a finished day hands to the results screen.
#pragma once

#include <cstdint>

struct DayResult {
    // The size word that comes with the record, as the results screen has always taken it.
    static constexpr uint32_t kHandOverSize = 24;

    uint8_t goalReached = 0;
    uint8_t expertReached = 0;
    int32_t money = 0;
    int32_t tips = 0;
    // Endless modes: 0, 1 or 2.
    int32_t difficulty = 0;
    // Always 0; the results screen keeps it with the rest.
    int32_t reserved = 0;
    int32_t goal = 0;
};

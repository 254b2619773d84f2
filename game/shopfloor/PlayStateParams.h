// What the map, comic and results screens hand to the play screen: which day to play.
#pragma once

#include <cstdint>

struct PlayStateParams {
    // The size word that comes with the record, as the screens have always handed it over.
    static constexpr uint32_t kHandOverSize = 20;

    // 0-based; the shop file's number is shopIndex + 1.
    int32_t shopIndex = 0;
    // 0-based; the "level" element's "number" is levelIndex + 1.
    int32_t levelIndex = 0;
    // Endless modes: 0, 1 or 2, picking 5, 4 or 3 stars.
    int32_t difficulty = 0;
    // The day ends into the comic screen (with comicCode + 2) instead of the results.
    uint8_t endToComic = 0;
    int32_t comicCode = 0;
};

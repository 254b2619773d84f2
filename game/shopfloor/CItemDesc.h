// What an item is and what it is worth: five numbers copied by value between items, stations,
// customers and their wishes.
#pragma once

#include <cstdint>

struct CItemDesc {
    // Start at -1, "none", so that accessories and treats, which set neither, compare alike.
    int32_t baseId = -1;
    int32_t tintId = -1;
    // The patterned garment, accessory or treat shown; -1 for a plain garment.
    int32_t itemId = -1;
    int32_t doodadId = -1;
    int32_t value = 0;
};

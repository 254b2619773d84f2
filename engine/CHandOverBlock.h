// What one screen hands to the next: a size word and, optionally, a typed record. A script hands
// over a single integer as the size word alone; a screen that opens another may add a record of
// the type the receiving screen reads.
#pragma once

#include <any>
#include <cstdint>

namespace Velox {

struct CHandOverBlock {
    uint32_t size = 0;
    std::any value;

    // The record when it is of type Record, else null: a receiver treats a missing or foreign
    // record as no record at all.
    template <class Record>
    const Record* Get() const {
        return std::any_cast<Record>(&value);
    }
};

}  // namespace Velox

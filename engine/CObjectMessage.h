// An engine message waiting in an object's queue.
#pragma once

#include <cstdint>

namespace Velox {

class CObject;

// The engine gives ids and parameters no meaning: they belong to the game. The sender is never
// dereferenced by the engine (some ids carry a number in it), and it reads null once the object
// manager has deleted the object it named.
struct CObjectMessage {
    int32_t id = 0;
    CObject* sender = nullptr;
    uint32_t param1 = 0;
    uint32_t param2 = 0;
    uint32_t param3 = 0;
};

}  // namespace Velox

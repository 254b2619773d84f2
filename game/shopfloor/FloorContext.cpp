/*
 * Holds one floor context for the whole program, resets it by assigning a fresh one, and draws
 * random words from its generator or from the platform's.
 */
#include "game/shopfloor/FloorContext.h"

#include "engine/RandomSource.h"

FloorContext& GetFloorContext() {
    static FloorContext context;
    return context;
}

void ResetFloorContext() { GetFloorContext() = FloorContext(); }

uint32_t FloorRandom() {
    // An empty generator tests false here, so a context without one falls through to the
    // platform's generator.
    if (const Velox::RandomSource& random = GetFloorContext().random) return random();
    static const Velox::RandomSource platform = Velox::PlatformRandom();
    return platform();
}

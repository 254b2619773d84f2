// What the objects of a shop floor reach of the screen they are played on: its object manager and
// effects, the floor's random generator and clock, the level's money and the stations that offer
// items to wishes. The play screen fills it while it lives; tests fill their own. Any part may be
// missing: what needs it then does nothing (or draws from the platform's generator).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/RandomSource.h"
#include "game/shopfloor/CItemDesc.h"

namespace Velox {
class CEffectManager;
class CObjectManager;
}  // namespace Velox

class TClock;

struct FloorContext {
    Velox::CObjectManager* objects = nullptr;
    Velox::CEffectManager* effects = nullptr;
    // The floor's generator (Velox::GeneratorRandom of the play screen's); one draw per statement,
    // in order, so that a seeded day replays. Empty: the platform's generator.
    Velox::RandomSource random;
    // The floor's animations run on it; null: platform time.
    TClock* clock = nullptr;
    // The level's money (CLevel::AddMoney).
    std::function<void(int)> addMoney;
    // What the rack and the mannequin show to a customer who wishes for what they hold; empty
    // while they hold nothing or there is none.
    std::function<std::optional<CItemDesc>()> rackOffer;
    std::function<std::optional<CItemDesc>()> mannequinOffer;
};

// The floor's context (empty while no floor is played).
FloorContext& GetFloorContext();
// Puts an empty context back.
void ResetFloorContext();

// One word from the floor's generator, or the platform's without one.
uint32_t FloorRandom();

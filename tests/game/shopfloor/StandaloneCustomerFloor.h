// A customer floor of its own, for fuzzers and benchmarks that run floor objects without a play
// screen: its own object, effect and particle managers (particles without pictures), a fixed
// generator, no money, stars or tips; the player, the docks and the animation clock as the
// caller sets them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "game/shopfloor/CustomerFloor.h"

class StandaloneCustomerFloor : public CCustomerFloor {
public:
    Velox::CObjectManager& GetObjects() override { return objects; }
    Velox::CEffectManager& GetEffects() override { return effects; }
    Velox::CParticleEngine& GetParticles() override { return particles; }
    Velox::CObject* GetPlayer() override { return player; }
    std::vector<CClientDock*> GetClientDocks() override { return docks; }
    void SetButtonsHidden(bool) override {}
    void AddMoney(int) override {}
    void LoseStar() override {}
    void PickRandomAccessory(int& id, TString&) override { id = 0; }
    void PlaceFashionTip(const FashionTipDef&, TVec2) override {}
    uint32_t Random() override { return next = next * 1103515245u + 12345u; }
    TClock* GetAnimationClock() override { return animationClock; }

    Velox::CObjectManager objects;
    Velox::CEffectManager effects{[] { return 7u; }};
    Velox::CParticleEngine particles{[] { return 7u; }, [](const TString&) { return nullptr; }};
    Velox::CObject* player = nullptr;
    std::vector<CClientDock*> docks;
    // Null: animations run on platform time.
    TClock* animationClock = nullptr;
    uint32_t next = 1;
};

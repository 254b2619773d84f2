/*
 * Gives the customer floor its answers from the play screen: each call looks up the current
 * CPlayState and reaches its managers, level, floor objects, random generator and clock.
 * PlayStateFloor hands out one shared adapter, made on its first call, and returns null while no
 * play screen exists. The adapter keeps no state of its own, so it follows whichever screen is
 * current.
 */
#include "game/shopfloor/PlayStateFloor.h"

#include "engine/CObjectManager.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/CustomerFloor.h"

namespace {

// Asked only while a play screen exists, which owns its level from construction on.
class PlayScreenFloor final : public CCustomerFloor {
public:
    // Not the installed floor: the play screen's answers only when no other is installed.
    PlayScreenFloor() : CCustomerFloor(false) {}

    Velox::CObjectManager& GetObjects() override { return *Play().objects; }
    Velox::CEffectManager& GetEffects() override { return *Play().effects; }
    Velox::CParticleEngine& GetParticles() override { return *Play().particles; }
    // Null while the screen has no level.
    Velox::CObject* GetPlayer() override {
        const CLevel* level = Play().GetLevel();
        return level ? level->GetFloor().playerObject : nullptr;
    }
    std::vector<CClientDock*> GetClientDocks() override { return Play().GetClientDocks(); }
    void SetButtonsHidden(bool hide) override { Play().SetButtonsHidden(hide); }
    void AddMoney(int amount) override { Play().AddMoney(amount); }
    void LoseStar() override {
        if (CLevel* level = Play().GetLevel()) level->LoseStar();
    }
    // Without a stand the id is 0 and texture is left as the caller passed it.
    void PickRandomAccessory(int& id, TString& texture) override {
        const CLevel* level = Play().GetLevel();
        const CAccessoryObject* stand = level ? level->GetFloor().accessoryStand : nullptr;
        if (stand) {
            stand->GetRandomAccessory(id, texture);
        } else {
            // The level and stand are checked before use, unlike the managers, because a screen
            // may have no level or a shop may have no stand.
            id = 0;
        }
    }
    // An empty answer tells "no mannequin" apart from a mannequin that does not hold the item.
    std::optional<bool> MannequinHolds(const CItemObject* item) override {
        const CLevel* level = Play().GetLevel();
        const CMannequinObject* mannequin = level ? level->GetFloor().mannequin : nullptr;
        if (mannequin == nullptr) return std::nullopt;
        return mannequin->HoldsItem(item);
    }
    void PlaceFashionTip(const FashionTipDef& tip, TVec2 target) override {
        // The new tip goes to the screen's object manager; this adapter keeps no pointer to it.
        auto* placed = new CTipObject();
        placed->Init(tip, target);
        Play().objects->AddObject(placed);
    }
    // Draws from the screen's own generator.
    uint32_t Random() override { return Play().NextRandom(); }
    TClock* GetAnimationClock() override { return &Play().GetFloorClock(); }

private:
    // Dereferenced without a check; callers rely on the screen existing, which PlayStateFloor
    // checks before handing the adapter out.
    static CPlayState& Play() { return *CPlayState::GetInstance(); }
};

}  // namespace

CCustomerFloor* PlayStateFloor() {
    // Checked on every call, though the adapter itself is made only once and outlives any single
    // screen.
    if (CPlayState::GetInstance() == nullptr) return nullptr;
    static PlayScreenFloor floor;
    return &floor;
}

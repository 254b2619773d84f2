// What customers, their queue and the client docks need of the floor around them: the play
// screen's objects, effects and particles, the level's money and stars, the docks in the level's
// order, the accessory stand and the fashion tips. While a day is played the play screen's floor
// answers (PlayStateFloor.cpp); tests install their own. The level's own data (timers, the bag
// picture, the tips' looks) is read from CLevel directly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

class CClientDock;
class CItemObject;
class TClock;
struct FashionTipDef;

namespace Velox {
class CObject;
class CObjectManager;
class CEffectManager;
class CParticleEngine;
}  // namespace Velox

class CCustomerFloor {
public:
    // Installs itself in place of the play screen's floor.
    CCustomerFloor() : CCustomerFloor(true) {}
    virtual ~CCustomerFloor();
    CCustomerFloor(const CCustomerFloor&) = delete;
    CCustomerFloor& operator=(const CCustomerFloor&) = delete;

    // The installed floor, else the play screen's while a day is played; null otherwise.
    static CCustomerFloor* GetInstance();

    virtual Velox::CObjectManager& GetObjects() = 0;
    virtual Velox::CEffectManager& GetEffects() = 0;
    virtual Velox::CParticleEngine& GetParticles() = 0;
    // Null when the floor has no player.
    virtual Velox::CObject* GetPlayer() = 0;
    // In the level's order: a dropped customer tries them one after another.
    virtual std::vector<CClientDock*> GetClientDocks() = 0;
    // The screen's buttons that must not be pressed while a customer is dragged.
    virtual void SetButtonsHidden(bool hide) = 0;
    virtual void AddMoney(int amount) = 0;
    // An unserved customer walked out (only endless days count it).
    virtual void LoseStar() = 0;
    // One accessory the stand offers, at random; id 0 (and the texture left as it is) without one.
    virtual void PickRandomAccessory(int& id, TString& texture) = 0;
    // Whether the floor's mannequin wears an item like this one (a delivered wish the mannequin
    // shows pays double); nothing when the floor has no mannequin.
    virtual std::optional<bool> MannequinHolds(const CItemObject*) { return std::nullopt; }
    // A thrown fashion tip has landed: it lies at target until picked up or faded.
    virtual void PlaceFashionTip(const FashionTipDef& tip, TVec2 target) = 0;
    // The floor's generator; every draw is its own statement, so a seeded day replays exactly.
    virtual uint32_t Random() = 0;
    // Once through the sound table.
    virtual void PlaySound(const TString& name);
    // The clock the floor's animations run on; null: the platform's time.
    virtual TClock* GetAnimationClock() { return nullptr; }

protected:
    explicit CCustomerFloor(bool install);
};

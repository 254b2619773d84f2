// A fashion tip: money a pleased customer throws on the floor. It lies there until the player,
// sent by a click, picks it up (its value joins the day's tips) or until its life span runs out
// (it vanishes in a burst of sparkles). Every tip counts itself in the live tip count and out
// exactly once.
#pragma once

#include <memory>

#include "engine/CStateObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/LevelDefinition.h"

class TSprite;

class CTipObject : public Velox::CStateObject, public CPlayerInteractor {
public:
    enum State { kLying = 0, kExpired = 1 };
    // What the player sees, and asks, of a tip.
    static constexpr int kGoToMessage = 10;
    static constexpr int kSparklePreset = 15;
    // How long an expired tip stays on the floor, hidden, before it goes.
    static constexpr int kExpiredMs = 10000;

    CTipObject();
    ~CTipObject() override;

    // Lies at pos (which is also where the player walks to), shown in def's picture, and offers
    // its value to the day's metrics.
    void Init(const FashionTipDef& def, TVec2 pos);

    void Update() override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    bool HitTest(const TPoint& point) override;

    // The pickup: the value joins the day's tips, unless the tip has expired.
    void OnPlayerArrived(std::vector<CItemObject*>& hands) override;

    const FashionTipDef& GetDef() const { return def_; }
    TVec2 GetPlayerDock() const { return playerDock_; }
    bool IsClaimed() const { return claimed_; }
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite_; }
    // Sparkles by size: small 5, medium 10, large 25.
    static int SparkleCount(int size);
    // "audio/sfx/fashiontip_bronze.ogg", "..._silver.ogg" or "..._gold.ogg" by size.
    static const char* PickupSound(int size);

private:
    std::shared_ptr<TSprite> checkSprite_;
    TVec2 checkOffset_{20.0f, -10.0f};
    TVec2 playerDock_;
    FashionTipDef def_;
    bool claimed_ = false;
    // Whether this tip still counts in the live tip count.
    bool counted_ = true;
};

// The recycling bin: the player throws away what it carries. Each use plays the bin's toss and its
// sound; what is thrown away is deleted and its value taken off the day's money, shown as a red
// "-$" text drifting down over the bin.
#pragma once

#include <memory>

#include "engine/CStateObject.h"
#include "framework/core/TColor.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"

class TAnimatedSprite;
class TSprite;
class TXmlNode;

class CRecyclingObject : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    enum State { kIdle = 0, kRecycling = 1 };
    static constexpr int kGoToMessage = 5;
    // Shown to the message sniffer (the tutorial) when the player brings something to the bin.
    static constexpr int kSomethingThrownMessage = 800;
    static constexpr const char* kDefinitionFile = "data/recycle.xml";
    static constexpr const char* kSound = "audio/sfx/recycle_bin.ogg";
    static constexpr const char* kTossSequence = "DoAnim";
    static inline const TColor kLossTextColor{0.86f, 0.0f, 0.25f, 1.0f};
    static inline const TColor kLossOutlineColor{1.0f, 1.0f, 1.0f, 1.0f};

    CRecyclingObject();
    ~CRecyclingObject() override;

    // At the point, with the bin's definition (without one: no picture, size 0); always true.
    bool Init(TVec2 position);
    // False when the file or its "recycle_bin" is missing.
    bool LoadDefinition();

    // Idle shows the first frame; recycling plays the toss with its sound and goes idle once the
    // toss has ended.
    void Update() override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    bool HitTest(const TPoint& point) override;

    void OnPlayerArrived(std::vector<CItemObject*>& hands) override;
    TVec2 GetPlayerDockPoint() const override { return playerDock_; }
    int GetWalkMessageId() const override { return kGoToMessage; }

    const std::shared_ptr<TAnimatedSprite>& GetAnimSprite() const { return animSprite_; }
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite_; }
    TVec2 GetCheckOffset() const { return checkOffset_; }

private:
    void ParseDefinition(TXmlNode& definition);

    std::shared_ptr<TAnimatedSprite> animSprite_;
    std::shared_ptr<TSprite> checkSprite_;
    TVec2 checkOffset_;
    TVec2 playerDock_;
};

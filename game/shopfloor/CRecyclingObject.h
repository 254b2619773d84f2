// The recycling bin: the player throws away what it carries. Each use plays the bin's toss and its
// sound; what is thrown away is deleted and its value taken off the day's money, shown as a red
// "-$" text drifting down over the bin.
#pragma once

#include <memory>

#include "framework/core/TColor.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"

class TAnimatedSprite;
class TXmlNode;

class CRecyclingObject : public CStation {
public:
    enum State { kIdle = 0, kRecycling = 1 };
    // Shown to the message sniffer (the tutorial) when the player brings something to the bin.
    static constexpr int kSomethingThrownMessage = 800;
    static constexpr const char* kDefinitionFile = "data/recycle.xml";
    static constexpr const char* kSound = "audio/sfx/recycle_bin.ogg";
    static constexpr const char* kTossSequence = "DoAnim";

    CRecyclingObject();
    ~CRecyclingObject() override;

    // At the point, with the bin's definition (without one: no picture, size 0); always true.
    bool Init(TVec2 position);
    // False when the file or its "recycle_bin" is missing.
    bool LoadDefinition();

    // Idle shows the first frame; recycling plays the toss with its sound and goes idle once the
    // toss has ended.
    void Update() override;
    bool HitTest(const TPoint& point) override;

    const std::shared_ptr<TAnimatedSprite>& GetAnimSprite() const { return animSprite_; }

protected:
    void Arrive(std::vector<CItemObject*>& hands) override;

private:
    void ParseDefinition(TXmlNode& definition);

    std::shared_ptr<TAnimatedSprite> animSprite_;
};

// The treat counter: a countdown runs, then a row of treats is shown; the player takes one treat
// per visit with empty hands, and when the last is taken the countdown starts again. Which counter
// stands depends on the upgrades the player owns. The countdown is an animation that ends itself
// (its script calls die()) after the time it is given.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"

class TAnimatedSprite;
class TSprite;
class TXmlNode;

class CTreatObject : public CStation {
public:
    enum State { kEmpty = 0, kWorking = 1, kReadyToServe = 2 };
    static constexpr const char* kDefinitionFile = "data/treats.xml";
    static constexpr const char* kTimerAnimation = "treats/timer";
    static constexpr const char* kReadySound = "audio/sfx/treats_ready.ogg";
    // Stands for the treat of the shop being played.
    static constexpr const char* kShopTreatMark = "##CODE_DEFINED##";
    static constexpr int kTreatItemId = 8500;

    CTreatObject();

    // Placed at pos; time goes to the countdown unchanged. False (logged) when the definition, its
    // treat places or the countdown animation is missing: the level then drops the counter.
    bool Init(TVec2 pos, int time);
    // The definition of the last owned upgrade in file order (none owned: the one without key).
    bool LoadDefinition();
    TString GetUpgradeKey() const { return upgradeKey_; }

    void Update() override;
    bool HitTest(const TPoint& point) override;

    const std::shared_ptr<TAnimatedSprite>& GetTimerSprite() const { return timerSprite_; }
    const std::vector<std::shared_ptr<TSprite>>& GetShownTreats() const { return shownTreats_; }
    const std::vector<TVec2>& GetTreatOffsets() const { return treatOffsets_; }
    const TString& GetTreatTexture() const { return treatTexture_; }
    TVec2 GetTimerPoint() const { return timerPoint_; }
    int GetTimerTime() const { return timerTime_; }
    // The Lua text the last countdown ran, for the record.
    const TString& GetLastTimerScript() const { return lastTimerScript_; }

protected:
    // Ready and empty hands: one treat.
    void Arrive(std::vector<CItemObject*>& hands) override;

private:
    bool ParseDefinition(TXmlNode& treat);
    void StartTimer();
    void ShowTreats();

    std::shared_ptr<TAnimatedSprite> timerSprite_;
    TVec2 timerPoint_;
    std::vector<TVec2> treatOffsets_;
    TString treatTexture_;
    std::vector<std::shared_ptr<TSprite>> shownTreats_;
    TString workingSound_;
    TString emptySound_;
    TString doneSound_;
    int timerTime_ = 0;
    TString upgradeKey_;
    TString lastTimerScript_;
};

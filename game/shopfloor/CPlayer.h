// The shop assistant the user steers by clicking: a click on a station or a customer posts a walk
// message to the player, who queues the target, walks there along the path grid and, on arrival,
// hands over what it carries. It shows empty or full hands, faces where it walks, leaves a star
// trail at the higher speed upgrades and pays a bonus for customers served one after another at
// checkout. One player exists per level; the floor's collision boxes go to its grid.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/CEffect.h"
#include "engine/CObjectObserver.h"
#include "engine/CStateObject.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"
#include "game/shopfloor/CPathFinder.h"

class CItemObject;
class CPlayerInteractor;
class TAnimatedSprite;

namespace Velox {
class CObjectManager;
}

// One walk order.
struct CPlayerTarget {
    // The target point, truncated from the floor point.
    int32_t x = 0;
    int32_t y = 0;
    // Called on arrival; null for none.
    CPlayerInteractor* interactor = nullptr;
    // The floor object behind the interactor, so that its deletion can be noticed.
    Velox::CObject* object = nullptr;
    // 0: a customer waiting at checkout; -1 anything else.
    int32_t chainKey = -1;
};

class CPlayer : public Velox::CStateObject, private Velox::CObjectObserver {
public:
    enum State { kIdle = 0, kWalking = 1, kArrived = 2 };
    enum Direction { kFront = 0, kBack = 1, kLeft = 2, kRight = 3 };
    // Walk messages of the customer; the others name stations and tips.
    static constexpr int kServeCustomerMessage = 4;
    // A customer in this state waits at checkout.
    static constexpr int kCustomerCheckoutState = 7;
    static constexpr const char* kWalkingSound = "audio/sfx/marlo_walking_fast.ogg";
    static constexpr const char* kDefinitionFile = "data/player.xml";
    // Used when the file gives no usable speed: a player that cannot walk would never let the day end.
    static constexpr float kDefaultWalkVelocity = 150.0f;
    static constexpr int kDefaultWalkAnimDelay = 80;
    // A trail effect is drawn until its counter falls below this.
    static constexpr uint32_t kTrailDrawLimit = 500;
    static constexpr float kStepSeconds = 0.016f;

    // Becomes the current player and installs its grid for the floor's collision boxes. The path
    // finder runs on the clock given (the platform's by default).
    explicit CPlayer(CPathFinder::Clock clock = {});
    ~CPlayer() override;

    // Null while there is no player.
    static CPlayer* GetInstance();

    void Init(TVec2 startPos, int speedId, int chainMultiplier);
    // Reads "data/player.xml" for the speed id, or the one of the last owned speed upgrade. False
    // when the file is missing; missing or unusable speeds fall back to built-in values.
    bool LoadDefinition(int speedId);

    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    void Update() override;
    // The trail, then the hands.
    void Draw() override;

    // Idle, nothing queued and no target to reach.
    bool IsIdle() const;
    // Blocks a station's box on the current player's grid, widened by half the player's size.
    static void BlockRect(TRect box);

    // What the player carries, in order; not owned.
    std::vector<CItemObject*>& GetHands() { return hands_; }
    const std::deque<CPlayerTarget>& GetQueue() const { return queue_; }
    const CPlayerTarget& GetCurrentTarget() const { return current_; }
    int GetDirection() const { return direction_; }
    int GetSpeedLevel() const { return speedLevel_; }
    float GetWalkVelocity() const { return walkVelocity_; }
    int GetWalkAnimDelay() const { return walkAnimDelay_; }
    int GetHolding() const { return holding_; }
    int GetChainCount() const { return chainCount_; }
    TVec2 GetItemAnchor(int direction) const { return anchors_[direction]; }
    CPathFinder& GetPathFinder() { return *pathFinder_; }
    const std::vector<Velox::CEffectHandle>& GetTrail() const { return trail_; }
    const std::shared_ptr<TAnimatedSprite>& GetHandsSprite(int index) const { return handsSprites_[index]; }
    // The Lua text the last walk animation ran, for the record.
    const TString& GetLastWalkScript() const { return lastWalkScript_; }

private:
    void OnDeletingObject(Velox::CObject* obj) override;
    void UpdateIdle();
    void UpdateWalking();
    void EnterArrived();
    void PlayIdleAnimation();
    void PlayWalkAnimation();
    void AwardCheckoutBonus(const CPlayerTarget& reached);
    void EmitTrail(const char* textureName, int spread, int chance);
    // Drops the trail effects that ended or faded below the draw limit; the others, in order.
    std::vector<const Velox::CEffect*> PruneTrail();
    // Carried items at the direction's anchor, just in front of the player.
    void PlaceCarriedItems(int direction);
    void ApplySpeed(const class TXmlNode* speed);
    void MakeHandsSprites(const TString& emptyName, const TString& carryingName);

    std::unique_ptr<CPathFinder> pathFinder_;
    std::deque<CPlayerTarget> queue_;
    CPlayerTarget current_;
    float walkVelocity_ = kDefaultWalkVelocity;
    int direction_ = kFront;
    int speedLevel_ = 0;
    std::vector<CItemObject*> hands_;
    // Empty hands, carrying.
    std::array<std::shared_ptr<TAnimatedSprite>, 2> handsSprites_;
    int holding_ = 0;
    // Front, back, left, right.
    std::array<TVec2, 4> anchors_{};
    // Run by the play screen's effects, drawn here among the floor objects; handles, because the
    // manager ends effects on its own.
    std::vector<Velox::CEffectHandle> trail_;
    int chainMultiplier_ = 0;
    int lastChainKey_ = -1;
    int chainCount_ = 0;
    int walkAnimDelay_ = kDefaultWalkAnimDelay;
    TString lastWalkScript_;
    Velox::CObjectManager* watched_ = nullptr;
};

// One shopper on the floor. The queue makes it in a free place, where it loses patience (hearts)
// until the user drags it onto a free client dock; there it browses the catalogue, then asks for
// what it wants; the player brings it and later takes the money; the customer checks out, cheers
// and leaves. One whose hearts run out gets mad and walks out, costing money (and, on endless
// days, a star).
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/CEffectListener.h"
#include "engine/CStateObject.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CItemDesc.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"

class CClientDock;
class CCustomerQueue;
class TAnimatedSprite;
class TSprite;

namespace Velox {
class CTextObject;
}

// What the body animation shows; each runs the script function of its name.
enum CustomerMood { kMoodIdle = 0, kMoodThinking = 1, kMoodUnhappy = 2, kMoodHappy = 3, kMoodMad = 4, kMoodCheer = 5 };

class CCustomer : public Velox::CStateObject,
                  public CPlayerInteractor,
                  public CWalkTarget,
                  public Velox::CEffectListener {
public:
    enum State {
        kQueued = 1,
        kDragged = 2,
        kInert = 3,
        // Not entered by the customer itself: a click sends the player, whose arrival starts browsing.
        kAwaitingPlayer = 4,
        kBrowsing = 5,
        kWaitingForItems = 6,
        kReadyToPay = 7,
        kCheckingOut = 8,
        kMad = 9,
        kAskingForAccessory = 10,
        kGone = 11,
    };
    static constexpr int kKind = 0;
    static constexpr int kMaxHearts = 6;
    static constexpr int kMinHeartDecreaseMs = 5000;
    static constexpr const char* kDefinitionFile = "data/customers.xml";
    // Messages.
    static constexpr int kServeMe = 4;
    static constexpr int kAllDelivered = 300;
    static constexpr int kCheckingOutMessage = 301;
    static constexpr int kBrowsingDone = 305;
    // The sender word carries the number of hearts.
    static constexpr int kGainHearts = 400;
    // Item ids of treats.
    static constexpr int kFirstTreatId = 8500;
    static constexpr int kLastTreatId = 8599;

    struct HeartSlot {
        TVec2 offset;
        bool lost = true;
        std::shared_ptr<TSprite> sprite;
    };
    // A fashion tip thrown and still in the air.
    struct PendingTip {
        TVec2 target;
        // 0 small, 1 medium, 2 large.
        int size = 0;
    };

    CCustomer();
    ~CCustomer() override;

    void Init(CCustomerQueue* queue, int typeId);
    // False when the file is missing or defines no such type (logged once per type): the
    // customer keeps its defaults, shows no body and has no hearts.
    bool LoadDefinition(int typeId);
    // Where the player stands to serve this customer.
    TVec2 GetPlayerDockPoint() const override;
    // A click sends the player with the serve-me walk message, which the player takes only from a
    // walk target of that kind.
    int GetWalkMessageId() const override { return kServeMe; }
    // Up to six hearts; in any case the heart timer restarts and the customer looks happy.
    void AddHearts(int n);
    // Waits (and is asked again next update) while a thrown tip is in the air.
    void Leave();

    void Update() override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    bool HitTest(const TPoint& point) override;

    // The player has come with its hands: a treat first in them gives a heart and nothing else;
    // otherwise what the customer waits for is taken (the wish, an accessory asked for) or the
    // player's coming starts browsing or checkout.
    void OnPlayerArrived(std::vector<CItemObject*>& hands) override;
    // Takes the first item in the hands that is the wish (removing it from the floor) and pays it
    // later; the last one wanted makes the customer ready to pay. False when none is.
    bool DeliverRequestedItem(std::vector<CItemObject*>& hands);
    // A thrown tip has landed.
    void OnEffectFinished(uintptr_t word) override;

    // Money for delivered items, shown rising over the customer.
    void Pay(int amount);
    void SpawnTip(int size);
    // A point of the shop floor away from the counters.
    TVec2 PickTipTarget();
    // Where thrown tips may land: inside the bounds and off the counters.
    static TRect TipLandingBounds();
    static bool MayTipLandAt(TPoint point);
    // Rolled once a second; true when the customer asks for an accessory now.
    bool RollAccessoryRequest();

    int GetColor() const { return color_; }
    bool RandomizesDockColor() const { return randomizeDockColor_; }
    int GetHeartCount() const { return heartCount_; }
    int GetHeartTimerMs() const { return heartTimerMs_; }
    int GetHeartDecreaseMs() const { return heartDecreaseMs_; }
    int GetBrowseCatalogMs() const { return browseCatalogMs_; }
    int GetBrowseAccessoriesMs() const { return browseAccessoriesMs_; }
    int GetRequestPercent() const { return requestPercent_; }
    int GetCurrentMood() const { return currentMood_; }
    int GetWantedMood() const { return wantedMood_; }
    int GetLeavePenalty() const { return leavePenalty_; }
    int GetPayment() const { return payment_; }
    int GetQuantity() const { return quantity_; }
    int GetDelivered() const { return delivered_; }
    int GetRequestType() const { return requestType_; }
    const CItemDesc& GetRequestDesc() const { return requestDesc_; }
    // The wish shown above the dock; null until it is first shown and after the customer left.
    CItemObject* GetRequestItem() const { return requestItem_; }
    bool HasMannequinBonus() const { return mannequinBonus_; }
    bool IsAccessoryPossible() const { return accessoryPossible_; }
    int GetAccessoryId() const { return accessoryId_; }
    bool IsSeated() const { return seated_; }
    // She walks out angry, or has gone: from her angry exit on, also while a tip of hers still flies.
    bool IsLeaving() const { return angryExitDone_ || wantedState == kGone || currentState == kGone; }
    CClientDock* GetDock() const { return dock_; }
    CCustomerQueue* GetQueue() const { return queue_; }
    const std::array<HeartSlot, kMaxHearts>& GetHearts() const { return hearts_; }
    const std::deque<PendingTip>& GetPendingTips() const { return pendingTips_; }
    const std::shared_ptr<TAnimatedSprite>& GetAnimation() const { return animSprite_; }
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite_; }
    Velox::CTextObject* GetCountText() const { return countText_; }
    TVec2 GetRequestPoint() const { return requestPoint_; }

    // Only for the customer's own code and tests: the mood names the animation scripts define.
    static const char* MoodName(int mood);

private:
    void EnterBrowsing();
    void EnterWaitingForItems();
    void UpdateWaitingForItems();
    void EnterReadyToPay();
    void EnterCheckout();
    void EnterAccessoryRequest();
    void ShowRequestItem();
    void GiveTreat(std::vector<CItemObject*>& hands);
    // True when the first item in the hands was the accessory asked for, and it was taken.
    bool DeliverAccessory(std::vector<CItemObject*>& hands);
    void UpdateAccessoryRequest();
    void UpdatePatience();
    // The hearts in rows from the first heart's place, each row rowStep below the last (above it
    // when negative), and their plate under them.
    void PlaceHearts(TVec2 first, float rowStep);
    void LoseHeart();
    void StartHeartEffect(TVec2 at);
    void UpdateAnimation();
    void PlayMood();
    bool MoodAnimationEnded() const;
    void AngryExit();
    void DropOnDock(const TPoint& point);
    void ReadTimers(const class TXmlNode& timers);
    void SetSpriteShown(const std::shared_ptr<TSprite>& sprite, bool shown);
    // The root sprite at the customer's place, so children are measured where they are drawn.
    void PutSpriteAtPosition();

    int currentMood_ = kMoodIdle;
    int wantedMood_ = kMoodIdle;
    std::shared_ptr<TAnimatedSprite> animSprite_;
    TVec2 dockPoint_;
    TVec2 charOffset_;
    TVec2 requestPoint_;
    TVec2 checkPoint_;
    TVec2 heartsPoint_;
    TVec2 bagPoint_;
    TVec2 bubblePoint_;
    TVec2 bubbleItemPoint_;
    CClientDock* dock_ = nullptr;
    CCustomerQueue* queue_ = nullptr;
    TString checkoutSound_, spawnSound_, dropSound_, readySound_;
    std::shared_ptr<TSprite> bubbleSprite_;
    std::shared_ptr<TSprite> catalogSprite_;
    std::shared_ptr<TSprite> checkSprite_;
    std::shared_ptr<TSprite> dollarSprite_;
    std::shared_ptr<TSprite> bagSprite_;
    std::shared_ptr<TSprite> accessorySprite_;
    std::array<HeartSlot, kMaxHearts> hearts_;
    std::shared_ptr<TSprite> heartsPlate_;
    int heartDecreaseMs_ = 0;
    int browseCatalogMs_ = 0;
    int browseAccessoriesMs_ = 0;
    int heartTimerMs_ = 0;
    int heartCount_ = 0;
    int requestType_ = 0;
    CItemDesc requestDesc_;
    int quantity_ = 0;
    int delivered_ = 0;
    // Belongs to the object manager.
    CItemObject* requestItem_ = nullptr;
    // Belongs to the object manager.
    Velox::CTextObject* countText_ = nullptr;
    int payment_ = 0;
    bool mannequinBonus_ = false;
    int color_ = 0;
    int accessoryId_ = 0;
    TString accessoryTexture_;
    bool seated_ = false;
    bool randomizeDockColor_ = false;
    int leavePenalty_ = 0;
    int heartGroupBonus_ = 0;
    bool accessoryPossible_ = false;
    int requestPercent_ = 0;
    int savedState_ = 0;
    int savedTimer_ = 0;
    int rollTimerMs_ = 1000;
    int accessoryRequestMs_ = 0;
    std::deque<PendingTip> pendingTips_;
    // The walk-out (star, penalty, counters, sound) happens once; only leaving is asked again.
    bool angryExitDone_ = false;
};

// What a seated customer asks for, what it pays, the accessory requests, the fashion tips it
// throws at checkout and the heart group bonus.
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CTextObject.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/FloorStrings.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

// A customer who may ask for an accessory rolls for it at most once per this period.
constexpr int kRollPeriodMs = 1000;
constexpr float kAccessoryScale = 0.75f;
// A thrown tip flies this many updates (its effect counter over ten) under a steady pull down.
constexpr int kTipCounter = 800;
constexpr float kTipSteps = 80.0f;
constexpr float kTipGravity = 0.088f;
// The rise the pull takes back over the flight: kTipGravity x kTipSteps squared / 2.
constexpr float kTipRise = 281.6f;
constexpr int kTipPreset = 3;

// Tips land on the open floor, not on the counters.
struct FloorBox {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};
// Boxes are half-open: left and top are inside, right and bottom are not.
constexpr FloorBox kTipArea{207, 282, 639, 430};
constexpr FloorBox kTipBlocked[] = {{255, 270, 365, 422}, {446, 252, 574, 439}};

CCustomerFloor* Floor() { return CCustomerFloor::GetInstance(); }

void PlayFloorSound(const char* name) {
    if (CCustomerFloor* floor = Floor()) floor->PlaySound(name);
}

uint32_t FloorRandom() {
    CCustomerFloor* floor = Floor();
    return floor ? floor->Random() : 0;
}

// The size of tip a customer leaves with this many hearts; -1 for none.
int TipSizeForHearts(int hearts) {
    // Six or more hearts give the largest tip (2), five the middle one, four the smallest; three
    // or fewer give none.
    if (hearts >= 6) return 2;
    if (hearts == 5) return 1;
    if (hearts == 4) return 0;
    return -1;
}

}  // namespace

void CCustomer::EnterWaitingForItems() {
    PlayFloorSound("audio/sfx/analyzer_finished.ogg");
    // Posted to every object, not to one target, so that listeners such as the tutorial can react
    // to the end of browsing.
    if (CCustomerFloor* floor = Floor()) floor->GetObjects().PostMessage(nullptr, kBrowsingDone, nullptr, 0, 0, 0);
    if (countText_ != nullptr) {
        if (quantity_ > 1) {
            const TVec2 at = dock_ ? dock_->GetMultiItemTextPoint() : position;
            countText_->SetPosition(at.x, at.y);
            countText_->SetText(
                TString::Format("<outline size='1' color='000000'>x%d</outline>", quantity_ - delivered_));
        } else {
            countText_->SetText("");
        }
    }
    ShowRequestItem();
}

void CCustomer::ShowRequestItem() {
    if (requestItem_ != nullptr) {
        // An existing request item is only shown again, so each customer gets at most one.
        requestItem_->flags |= kVisible;
        return;
    }
    CCustomerFloor* floor = Floor();
    if (floor == nullptr) return;
    requestItem_ = new CItemObject();
    requestItem_->InitRequest(this, requestType_, requestDesc_, requestPoint_);
    // One layer above the customer, so the item is drawn over her.
    requestItem_->layer = layer + 1;
    floor->GetObjects().AddObject(requestItem_);
}

void CCustomer::UpdateWaitingForItems() {
    if (!accessoryPossible_) return;
    // The customer asks only when its patience outlasts the request by more than a second.
    const int64_t patience = int64_t(heartCount_ - 1) * heartDecreaseMs_ + heartTimerMs_;
    if (patience <= int64_t(accessoryRequestMs_) + kRollPeriodMs) return;
    if (!RollAccessoryRequest()) return;
    // The state and its timer are kept so the request can return to them when it lapses or is met.
    savedState_ = currentState;
    savedTimer_ = timerMs;
    wantedState = kAskingForAccessory;
}

bool CCustomer::RollAccessoryRequest() {
    if (rollTimerMs_ > 0) {
        // Between rolls the timer counts down one step per update; a roll happens only once it
        // reaches zero.
        rollTimerMs_ -= kStepMs;
        return false;
    }
    rollTimerMs_ = kRollPeriodMs;
    // Signed, as the roll always was: a negative word's remainder is 0 just as often.
    const int32_t word = int32_t(FloorRandom());
    // requestPercent_ is in 0..100, so the divisor is 1..101: 100 makes every roll succeed, and 0
    // succeeds about once in 101.
    return word % (101 - requestPercent_) == 0;
}

void CCustomer::EnterAccessoryRequest() {
    if (CCustomerFloor* floor = Floor()) floor->PickRandomAccessory(accessoryId_, accessoryTexture_);
    DetachSprite(accessorySprite_);
    accessorySprite_ = CreateSprite(accessoryTexture_, bubbleItemPoint_.x, bubbleItemPoint_.y);
    accessorySprite_->GetDrawSpec().matrix.Scale(kAccessoryScale, kAccessoryScale);
    SetSpriteTranslation(*accessorySprite_, bubbleItemPoint_);
    // The shared state timer now counts the request time; UpdateAccessoryRequest checks it.
    timerMs = accessoryRequestMs_;
    SetSpriteShown(bubbleSprite_, true);
    SetSpriteShown(accessorySprite_, true);
    wantedMood_ = kMoodThinking;
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsAccessoriesAsked, 1);
}

void CCustomer::UpdateAccessoryRequest() {
    if (timerMs > 0) return;
    // The request lapses; it may come again.
    wantedState = savedState_;
    DetachSprite(bubbleSprite_);
    DetachSprite(accessorySprite_);
}

void CCustomer::OnPlayerArrived(std::vector<CItemObject*>& hands) {
    // A customer who has left takes nothing, and her checkmark stays as it is.
    if (currentState == kGone) return;
    DetachSprite(checkSprite_);
    const CItemObject* first = hands.empty() ? nullptr : hands.front();
    // A treat in front is taken in any state, before the state decides anything else.
    if (first != nullptr && first->GetDesc().itemId >= kFirstTreatId && first->GetDesc().itemId <= kLastTreatId) {
        GiveTreat(hands);
        return;
    }
    switch (currentState) {
        case kAwaitingPlayer: wantedState = kBrowsing; break;
        case kWaitingForItems: DeliverRequestedItem(hands); break;
        case kAskingForAccessory:
            // The item she is waiting for is tried first; the accessory is only tried when that
            // item is not in the hands.
            if (DeliverRequestedItem(hands)) {
                // The wish came first: the accessory request is dropped.
                DetachSprite(bubbleSprite_);
                DetachSprite(accessorySprite_);
            } else {
                DeliverAccessory(hands);
            }
            break;
        case kReadyToPay:
            wantedState = kCheckingOut;
            DetachSprite(dollarSprite_);
            if (CCustomerFloor* floor = Floor()) {
                floor->GetObjects().PostMessage(nullptr, kCheckingOutMessage, nullptr, 0, 0, 0);
            }
            break;
        default: break;
    }
}

namespace {

// Takes the item out of the hands and off the floor.
void TakeFromHands(std::vector<CItemObject*>& hands, size_t index) {
    CItemObject* item = hands[index];
    // The item leaves the hands before it leaves the floor, so the caller's vector never holds an
    // item that has been removed.
    hands.erase(hands.begin() + std::ptrdiff_t(index));
    if (CCustomerFloor* floor = Floor()) floor->GetObjects().RemoveObject(item);
}

}  // namespace

void CCustomer::GiveTreat(std::vector<CItemObject*>& hands) {
    PlayFloorSound("audio/sfx/treat_delivered.ogg");
    AddHearts(1);
    // The treat is always the front item, as OnPlayerArrived checked.
    TakeFromHands(hands, 0);
}

bool CCustomer::DeliverRequestedItem(std::vector<CItemObject*>& hands) {
    if (requestItem_ == nullptr) return false;
    size_t index = 0;
    while (index < hands.size() && !(hands[index] && hands[index]->IsSameAs(requestItem_))) ++index;
    if (index == hands.size()) return false;
    TakeFromHands(hands, index);
    // Clamped, so a large sum of item values stays at the int maximum instead of wrapping.
    payment_ = AddClamped(payment_, requestItem_->GetDesc().value);
    CCustomerFloor* floor = Floor();
    if (floor) {
        // The floor may have no verdict, and then the earlier bonus flag stays unchanged.
        if (const std::optional<bool> worn = floor->MannequinHolds(requestItem_)) mannequinBonus_ = *worn;
    }
    ++delivered_;
    if (delivered_ >= quantity_) {
        // The request item is hidden and no longer updated once the whole quantity has arrived.
        requestItem_->flags &= ~(kUpdated | kVisible);
        wantedState = kReadyToPay;
        if (floor) floor->GetObjects().PostMessage(nullptr, kAllDelivered, nullptr, 0, 0, 0);
    } else {
        // Entered afresh, so the counter shows what is still wanted.
        currentState = -1;
        wantedState = kWaitingForItems;
    }
    return true;
}

bool CCustomer::DeliverAccessory(std::vector<CItemObject*>& hands) {
    // Only the front item counts, and only if its id matches the accessory she asked for.
    if (hands.empty() || hands.front() == nullptr || hands.front()->GetDesc().itemId != accessoryId_) return false;
    const int value = hands.front()->GetDesc().value;
    PlayFloorSound("audio/sfx/accessory_delivered.ogg");
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsAccessoriesGiven, 1);
    wantedState = savedState_;
    // Each customer can receive an accessory only once.
    accessoryPossible_ = false;
    AddHearts(1);
    // A pleased customer throws a tip: the more hearts, the bigger.
    if (heartCount_ >= 5) {
        SpawnTip(2);
    } else if (heartCount_ == 4) {
        SpawnTip(1);
    } else if (heartCount_ == 3) {
        SpawnTip(0);
    }
    DetachSprite(bubbleSprite_);
    DetachSprite(accessorySprite_);
    Pay(value);
    TakeFromHands(hands, 0);
    return true;
}

void CCustomer::EnterCheckout() {
    const int tip = TipSizeForHearts(heartCount_);
    if (tip >= 0) SpawnTip(tip);
    PlayFloorSound("audio/sfx/customer_checkout.ogg");
    for (HeartSlot& slot : hearts_) DetachSprite(slot.sprite);
    DetachSprite(heartsPlate_);
    CCustomerFloor* floor = Floor();
    if (mannequinBonus_) {
        // The bonus pays twice the whole payment, clamped, in place of the plain payment.
        if (floor) floor->AddMoney(ClampToInt(2 * int64_t(payment_)));
        ShowBonusText(LookUpFloorString("mannequin_bonus"), position - TVec2(0.0f, 14.0f), floating_ink::kDeepBlue,
                      floating_ink::kOutline);
        ShowBonusText(TString::Format("2 x %d", payment_), position + TVec2(0.0f, 14.0f), floating_ink::kDeepBlue,
                      floating_ink::kOutline);
    } else {
        Pay(payment_);
    }
    if (heartGroupBonus_ != 0 && floor) {
        // The number of hearts travels in the sender word.
        floor->GetObjects().PostMessageToKind(kKind, kGainHearts, reinterpret_cast<Velox::CObject*>(uintptr_t(1)), 0,
                                              0, 0);
    }
    wantedMood_ = kMoodCheer;
}

void CCustomer::Pay(int amount) {
    if (CCustomerFloor* floor = Floor()) floor->AddMoney(amount);
    ShowLossText(TString::Format("$%d", amount), position, true, floating_ink::kMoney, floating_ink::kOutline);
}

void CCustomer::SpawnTip(int size) {
    CCustomerFloor* floor = Floor();
    const CLevel* level = CLevel::GetInstance();
    // Sizes outside 0..2 would index past the three tip kinds, so they throw nothing.
    if (floor == nullptr || level == nullptr || size < 0 || size > 2) return;
    const TVec2 target = PickTipTarget();
    // Both speeds are spread over kTipSteps updates. From (300,300) to (400,350), vx is 1.25 and
    // vy is (50 - 281.6) / 80, about -2.9, so vy × 80 plus the rise adds up to the 50 pixels down.
    const float vx = (target.x - position.x) / kTipSteps;
    // Upwards first, so that the pull brings it down onto the target.
    const float vy = (target.y - position.y - kTipRise) / kTipSteps;
    Velox::CEffectDesc desc;
    desc.drawable = TTexture::Get(level->GetDefinition().fashionTips[size_t(size)].asset, 0);
    desc.x = ClampToInt(int64_t(position.x));
    desc.y = ClampToInt(int64_t(position.y));
    desc.alpha = 255;
    desc.angle = 0.0f;
    desc.scale = 1.0f;
    desc.counter = kTipCounter;
    desc.preset = kTipPreset;
    desc.data = {Velox::CEffectDesc::Word(vx), Velox::CEffectDesc::Word(vy), Velox::CEffectDesc::Word(0.0f),
                 Velox::CEffectDesc::Word(kTipGravity)};
    desc.listener = this;
    // The word is the index this tip will have in pendingTips_, which is pushed just after.
    desc.listenerWord = pendingTips_.size();
    floor->GetEffects().AddEffect(desc);
    pendingTips_.push_back({target, size});
}

TRect CCustomer::TipLandingBounds() { return TRect(kTipArea.left, kTipArea.top, kTipArea.right, kTipArea.bottom); }

bool CCustomer::MayTipLandAt(TPoint point) {
    if (!kTipArea.Holds(point.x, point.y)) return false;
    for (const FloorBox& box : kTipBlocked)
        if (box.Holds(point.x, point.y)) return false;
    return true;
}

TVec2 CCustomer::PickTipTarget() {
    for (;;) {
        // x and y are drawn independently across the whole area, and the point is drawn again
        // whenever it falls in a blocked box.
        const int x = kTipArea.left + int(FloorRandom() % uint32_t(kTipArea.right - kTipArea.left));
        const int y = kTipArea.top + int(FloorRandom() % uint32_t(kTipArea.bottom - kTipArea.top));
        if (MayTipLandAt(TPoint{x, y})) return TVec2(float(x), float(y));
    }
}

void CCustomer::OnEffectFinished(uintptr_t) {
    // The listener word is not used: each finished effect takes the oldest pending tip.
    if (pendingTips_.empty()) return;
    const PendingTip tip = pendingTips_.front();
    pendingTips_.pop_front();
    CCustomerFloor* floor = Floor();
    const CLevel* level = CLevel::GetInstance();
    // Without a floor or a level the tip is dropped, but it still leaves the queue.
    if (floor && level) floor->PlaceFashionTip(level->GetDefinition().fashionTips[size_t(tip.size)], tip.target);
}

#include "game/shopfloor/CCustomer.h"

#include <algorithm>

#include "engine/CCursorManager.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "engine/CTextObject.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TTexture.h"
#include "framework/script/TScript.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

struct MoodScript {
    const char* name;
    int count;
};

// Only these names ever reach the animation's script.
constexpr MoodScript kMoods[] = {{"Idle", 0}, {"Thinking", 0}, {"Unhappy", 4}, {"Happy", 4}, {"Mad", 4}, {"Cheer", 2}};

// The hearts stand in two rows of three, each heart's 10 px beside the next, on a plate of their
// own: a queued customer's block is 34 px wide, clear of the next one's 50 px along, and the hearts
// read on their plate whatever lies beneath it (a rug's edge, the boards).
constexpr float kHeartStep = 10.0f;
constexpr int kHeartsPerRow = 3;
// Seated, her hearts would lie on the catalogue and the wish, both centred on the request point
// (the catalogue 30 px high, a wish at most 31): the first row's middle stands this far below that
// point, its plate a few pixels clear of them, and the second row below it.
constexpr float kSeatedHeartsDrop = 26.0f;
constexpr int kHeartEffectCounter = 2000;
constexpr int kHeartEffectPreset = 8;
constexpr int kPoofPreset = 16;
constexpr int kLostHeartRetryMs = 1000;

CCustomerFloor* Floor() { return CCustomerFloor::GetInstance(); }

void PlayFloorSound(const char* name) {
    if (CCustomerFloor* floor = Floor()) floor->PlaySound(name);
}

void CountMetric(int counter) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(counter, 1);
}

void PostFloorMessage(Velox::CObject* target, int id, Velox::CObject* sender) {
    if (CCustomerFloor* floor = Floor()) floor->GetObjects().PostMessage(target, id, sender, 0, 0, 0);
}

}  // namespace

const char* CCustomer::MoodName(int mood) {
    return mood >= 0 && mood < int(std::size(kMoods)) ? kMoods[mood].name : kMoods[0].name;
}

CCustomer::CCustomer() {
    kind = kKind;
    sprite = TSprite::Create(0, nullptr);
    CountMetric(kMetricsCustomers);
}

CCustomer::~CCustomer() = default;

void CCustomer::Init(CCustomerQueue* queue, int typeId) {
    sprite = TSprite::Create(0, nullptr);
    queue_ = queue;
    position = queue ? queue->GetPlacePoint(this) : TVec2(0, 0);
    accessoryPossible_ = false;
    wantedMood_ = kMoodIdle;
    wantedState = kQueued;
    delivered_ = 0;
    payment_ = 0;
    LoadDefinition(typeId);

    bubbleSprite_ = CreateSprite("customers/bubble_small", bubblePoint_.x, bubblePoint_.y);
    checkSprite_ = CreateSprite("ui/checkmark", checkPoint_.x, checkPoint_.y);
    const CLevel* level = CLevel::GetInstance();
    bagSprite_ = CreateSprite(level ? level->GetDefinition().bagAsset : TString(), bagPoint_.x, bagPoint_.y);
    dock_ = nullptr;

    // The plate first: the hearts are drawn over it.
    heartsPlate_ = CreateSprite("customers/hearts_plate", 0.0f, 0.0f);
    heartsPlate_->SetVisible(heartCount_ > 0);
    sprite->AddChild(heartsPlate_);
    for (int i = 0; i < kMaxHearts; ++i) {
        HeartSlot& slot = hearts_[size_t(i)];
        slot.sprite = CreateSprite("customers/heart_full", 0.0f, 0.0f);
        slot.lost = i >= heartCount_;
        slot.sprite->SetVisible(!slot.lost);
        sprite->AddChild(slot.sprite);
    }
    // In line, the second row stands above the first, away from her head.
    PlaceHearts(heartsPoint_, -kHeartStep);
    heartTimerMs_ = heartDecreaseMs_;

    if (CCustomerFloor* floor = Floor()) floor->PickRandomAccessory(accessoryId_, accessoryTexture_);
    accessoryPossible_ = accessoryId_ != 0;

    countText_ = new Velox::CTextObject();
    countText_->Init(0, 0, 220, 22, "", "fonts/ui_font.mvec", 22, TColor(1.0f, 0.92f, 0.012f, 1.0f), 0, nullptr);
    // Drawn by the object manager: the multi-item counter must show while items are wanted.
    countText_->flags = kVisible;
    if (CCustomerFloor* floor = Floor()) {
        floor->GetObjects().AddObject(countText_);
    } else {
        delete countText_;
        countText_ = nullptr;
    }
    flags = kUpdated | kVisible | kReceivesMessages | kGetsMouseMoves | kDepthOnAdd | kAutoDepth;
}

TVec2 CCustomer::GetPlayerDockPoint() const { return GetLocalPoint(dockPoint_.x, dockPoint_.y); }

void CCustomer::AddHearts(int n) {
    if (heartCount_ < kMaxHearts && n > 0) {
        for (int i = 0; i < n && heartCount_ < kMaxHearts; ++i) {
            HeartSlot& slot = hearts_[size_t(heartCount_)];
            ++heartCount_;
            slot.lost = false;
            if (slot.sprite) slot.sprite->SetVisible(true);
        }
    }
    heartTimerMs_ = heartDecreaseMs_;
    wantedMood_ = kMoodHappy;
}

void CCustomer::PlaceHearts(TVec2 first, float rowStep) {
    for (int i = 0; i < kMaxHearts; ++i) {
        HeartSlot& slot = hearts_[size_t(i)];
        slot.offset = TVec2(first.x + kHeartStep * float(i % kHeartsPerRow), first.y + rowStep * float(i / kHeartsPerRow));
        if (slot.sprite) SetSpriteTranslation(*slot.sprite, slot.offset);
    }
    const float rows = float((kMaxHearts + kHeartsPerRow - 1) / kHeartsPerRow);
    const TVec2 middle(first.x + kHeartStep * float(kHeartsPerRow - 1) / 2.0f, first.y + rowStep * (rows - 1.0f) / 2.0f);
    if (heartsPlate_) SetSpriteTranslation(*heartsPlate_, middle);
}

void CCustomer::Leave() {
    if (!pendingTips_.empty()) return;
    if (countText_) countText_->SetText("");
    if (sprite) sprite->RemoveAllChildren();
    if (requestItem_ != nullptr) {
        if (CCustomerFloor* floor = Floor()) floor->GetObjects().RemoveObject(requestItem_);
        requestItem_ = nullptr;
    }
    PostFloorMessage(queue_, CCustomerQueue::kCustomerGone, this);
    if (dock_) PostFloorMessage(dock_, CClientDock::kCustomerGone, nullptr);
    wantedState = kGone;
}

void CCustomer::Update() {
    CStateObject::Update();
    switch (currentState) {
        case kQueued:
            UpdatePatience();
            if (stateChanged) {
                PlayFloorSound("audio/sfx/customer_arrived.ogg");
                // The first lesson waits for this: it speaks of a customer in line. Sent to nobody,
                // it is only seen, and delays no message of the line's own.
                PostFloorMessage(nullptr, CCustomerQueue::kCustomerInLine, this);
            }
            if (queue_) position = queue_->GetPlacePoint(this);
            UpdateAnimation();
            break;
        case kDragged:
            UpdatePatience();
            if (const CCursorManager* cursors = CCursorManager::GetInstance()) {
                position = TVec2(float(cursors->mouse.x), float(cursors->mouse.y));
            }
            break;
        case kBrowsing:
            if (stateChanged) EnterBrowsing();
            if (timerMs <= 0) {
                wantedState = kWaitingForItems;
                wantedMood_ = kMoodIdle;
                DetachSprite(catalogSprite_);
            }
            UpdateAnimation();
            break;
        case kWaitingForItems:
            UpdatePatience();
            if (stateChanged) {
                EnterWaitingForItems();
            } else {
                UpdateWaitingForItems();
            }
            UpdateAnimation();
            break;
        case kReadyToPay:
            UpdatePatience();
            if (stateChanged) EnterReadyToPay();
            UpdateAnimation();
            break;
        case kCheckingOut:
            if (stateChanged) EnterCheckout();
            UpdateAnimation();
            break;
        case kMad:
            if (stateChanged) wantedMood_ = kMoodMad;
            UpdateAnimation();
            break;
        case kAskingForAccessory:
            UpdatePatience();
            if (stateChanged) {
                EnterAccessoryRequest();
            } else {
                UpdateAccessoryRequest();
            }
            UpdateAnimation();
            break;
        case kGone:
            if (stateChanged) flags = 0;
            break;
        default: break;
    }
}

void CCustomer::EnterBrowsing() {
    seated_ = true;
    float speed = 1.0f;
    if (dock_) {
        dock_->PlaceCustomer(this);
        dockPoint_ = dock_->GetPlayerDockPoint();
        requestPoint_ = dock_->GetRequestPoint();
        speed = dock_->GetSpeedFactor();
    }
    const TVec2 at = requestPoint_ - position;
    // Seated, the second row stands below the first, away from her wish.
    PlaceHearts(TVec2(at.x - kHeartStep * float(kHeartsPerRow - 1) / 2.0f, at.y + kSeatedHeartsDrop), kHeartStep);
    DetachSprite(catalogSprite_);
    DetachSprite(dollarSprite_);
    catalogSprite_ = CreateSprite("customers/catalog", at.x, at.y);
    dollarSprite_ = CreateSprite("customers/dollar", at.x, at.y);
    catalogSprite_->SetLayer(-1);
    sprite->AddChild(catalogSprite_);
    timerMs = ClampToInt(int64_t(double(browseCatalogMs_) * double(speed)));
    wantedMood_ = kMoodThinking;
    PlayFloorSound("audio/sfx/analyzer_working.ogg");
}

void CCustomer::EnterReadyToPay() {
    if (countText_) countText_->SetText("");
    SetSpriteShown(dollarSprite_, true);
    SetSpriteShown(bagSprite_, true);
    wantedMood_ = kMoodHappy;
}

void CCustomer::SetSpriteShown(const std::shared_ptr<TSprite>& shown, bool visible) {
    if (!shown) return;
    shown->SetVisible(visible);
    if (visible && shown->GetParent() != sprite.get()) sprite->AddChild(shown);
}

void CCustomer::UpdatePatience() {
    if (heartCount_ < 1) {
        wantedMood_ = kMoodMad;
        return;
    }
    if (heartTimerMs_ > 0) {
        // The last heart never runs out while the mouse holds the customer.
        if (currentState == kDragged && heartTimerMs_ <= kStepMs && heartCount_ == 1) {
            heartTimerMs_ = 1;
        } else {
            heartTimerMs_ -= kStepMs;
        }
        return;
    }
    LoseHeart();
}

void CCustomer::LoseHeart() {
    HeartSlot& slot = hearts_[size_t(heartCount_ - 1)];
    slot.lost = true;
    if (slot.sprite) slot.sprite->SetVisible(false);
    StartHeartEffect(slot.offset + position);
    wantedMood_ = heartCount_ == 1 ? kMoodMad : kMoodUnhappy;
    heartTimerMs_ = heartDecreaseMs_ > 0 ? heartDecreaseMs_ : kLostHeartRetryMs;
    --heartCount_;
}

void CCustomer::StartHeartEffect(TVec2 at) {
    CCustomerFloor* floor = Floor();
    if (floor == nullptr) return;
    Velox::CEffectDesc desc;
    desc.drawable = TTexture::Get("customers/heart_full", 0);
    desc.x = ClampToInt(int64_t(at.x));
    desc.y = ClampToInt(int64_t(at.y));
    desc.alpha = 255;
    desc.scale = 1.0f;
    desc.counter = kHeartEffectCounter;
    desc.preset = kHeartEffectPreset;
    const float vx = float(floor->Random() % 40) / 100.0f;
    const float vy = float(floor->Random() % 80) / 100.0f - 0.4f;
    desc.data = {Velox::CEffectDesc::Word(vx), Velox::CEffectDesc::Word(vy)};
    floor->GetEffects().AddEffect(desc);
}

void CCustomer::PlayMood() {
    if (!animSprite_) return;
    animSprite_->Stop();
    if (!animSprite_->GetAnimatedTexture()) return;
    const MoodScript& mood = kMoods[currentMood_];
    if (TScript* script = animSprite_->GetScript()) {
        script->DoLuaString(TString::Format("DoAnimDyn = function() %s(%d) end", mood.name, mood.count));
    }
    animSprite_->Play("DoAnimDyn");
}

bool CCustomer::MoodAnimationEnded() const {
    // Without a body to animate a mood is over at once.
    return !animSprite_ || !animSprite_->GetAnimatedTexture() || !animSprite_->IsPlaying(0);
}

void CCustomer::UpdateAnimation() {
    if (wantedMood_ != currentMood_) {
        currentMood_ = std::clamp(wantedMood_, int(kMoodIdle), int(kMoodCheer));
        wantedMood_ = currentMood_;
        PlayMood();
    }
    if (!MoodAnimationEnded()) return;
    switch (currentMood_) {
        case kMoodThinking:
        case kMoodUnhappy:
        case kMoodHappy: wantedMood_ = kMoodIdle; break;
        case kMoodMad:
            if (!angryExitDone_) {
                AngryExit();
            } else {
                Leave();
            }
            break;
        case kMoodCheer: Leave(); break;
        default: break;
    }
}

void CCustomer::AngryExit() {
    angryExitDone_ = true;
    CCustomerFloor* floor = Floor();
    // The penalty comes first: losing the last star ends an endless day, whose result must count it.
    if (leavePenalty_ != 0) {
        if (floor) floor->AddMoney(leavePenalty_);
        const int64_t shown = -int64_t(leavePenalty_);
        // It sinks onto the top of her picture: its whole path lies over the open floor above her,
        // never over the dock she leaves, where its fading letters would read as lying behind it.
        const TVec2 start = position - TVec2(0.0f, size.y / 2.0f + LossTextDrift());
        ShowLossText(TString::Format("-$%lld", static_cast<long long>(shown)), start, false, floating_ink::kLoss,
                     floating_ink::kOutline);
    }
    if (floor) {
        Velox::CParticleData poof;
        poof.point = position;
        floor->GetParticles().StartEmitter(kPoofPreset, 1, false, &poof, 0);
        floor->LoseStar();
    }
    Leave();
    CountMetric(kMetricsCustomersWalkedOut);
    PlayFloorSound("audio/sfx/customer_leaving_sfx.ogg");
    CCursorManager* cursors = CCursorManager::GetInstance();
    if (cursors && cursors->GetDragged() == this) {
        cursors->EndDrag();
        if (floor) floor->SetButtonsHidden(false);
    }
}

void CCustomer::OnMessage(int id, Velox::CObject* sender, uint32_t, uint32_t, uint32_t) {
    if (id == kGainHearts && currentState != kCheckingOut) {
        AddHearts(int(reinterpret_cast<uintptr_t>(sender)));
    }
}

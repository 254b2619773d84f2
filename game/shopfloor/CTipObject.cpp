/*
 * Runs one fashion tip from the moment it lands until it is picked up or expires. The constructor
 * counts the tip in and asks for kLying. Update starts its life timer on entering kLying and, when
 * the timer runs out, moves it to kExpired: it sparkles, hides, counts out and is marked dead
 * kExpiredMs later. A click posts kGoToMessage to the player and attaches the checkmark.
 * OnPlayerArrived then credits the value unless expiry came first. counted_ makes CountTipOut run
 * once, whichever way the tip ends.
 */
#include "game/shopfloor/CTipObject.h"

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/graphics/TSprite.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorServices.h"
#include "game/shopfloor/LiveTipCount.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

void SetCursor(int cursor) {
    if (CCursorManager* manager = CCursorManager::GetInstance()) manager->SetCursor(cursor);
}

// Skipped when there is no metrics service.
void AddToMetrics(int counter, int amount) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(counter, amount);
}

}  // namespace

CTipObject::CTipObject() {
    CountTipIn();
    wantedState = kLying;
}

CTipObject::~CTipObject() {
    // A tip deleted while it still lay there (the day's end) leaves the count as it found it.
    if (counted_) CountTipOut();
}

// Size 2 gives 25. Any size other than 1 or 2, 0 included, gives 5.
int CTipObject::SparkleCount(int size) {
    if (size == 1) return 10;
    if (size == 2) return 25;
    return 5;
}

const char* CTipObject::PickupSound(int size) {
    if (size == 1) return "audio/sfx/fashiontip_silver.ogg";
    if (size == 2) return "audio/sfx/fashiontip_gold.ogg";
    return "audio/sfx/fashiontip_bronze.ogg";
}

void CTipObject::Init(const FashionTipDef& def, TVec2 pos) {
    def_ = def;
    position = playerDock_ = pos;
    sprite = CreateSprite(def.asset, pos.x, pos.y);
    SetSizeFromSprite();
    checkSprite_ = CreateSprite("ui/checkmark", checkOffset_.x, checkOffset_.y);
    flags = kUpdated | kVisible | kDepthOnAdd;
    claimed_ = false;
    AddToMetrics(kMetricsTipsOffered, def.value);
}

void CTipObject::Update() {
    Velox::CStateObject::Update();
    if (currentState == kLying) {
        // The timer is set from def_.lifeSpan only on entering kLying. A life span below 1 expires
        // the tip in that same update.
        if (stateChanged) timerMs = def_.lifeSpan;
        if (timerMs < 1) wantedState = kExpired;
    } else if (currentState == kExpired) {
        if (stateChanged) {
            if (CPlayState* play = CPlayState::GetInstance()) {
                Velox::CParticleData data;
                data.point = position;
                // Sparkles need a play screen; the rest of the expiry runs without one.
                play->particles->StartEmitter(kSparklePreset, SparkleCount(def_.size), false, &data, 0);
            }
            flags &= ~kVisible;
            timerMs = kExpiredMs;
            // counted_ is cleared before counting out so the destructor does not count the tip out
            // a second time.
            counted_ = false;
            CountTipOut();
        } else if (timerMs < 1) {
            // After kExpiredMs hidden on the floor, the tip is marked dead.
            flags = kDead;
        }
    }
}

bool CTipObject::HitTest(const TPoint& point) {
    return sprite && sprite->HitTest(point, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1, -1);
}

void CTipObject::OnMouseEnter(const TPoint&) {
    mouseOver = true;
    SetCursor(CCursorManager::kHandClickUp);
}

void CTipObject::OnMouseLeave() {
    mouseOver = false;
    SetCursor(CCursorManager::kArrow);
}

bool CTipObject::OnMouseDown(const TPoint&) {
    SetCursor(CCursorManager::kHandClickDown);
    return true;
}

bool CTipObject::OnMouseUp(const TPoint&) {
    // A second click on a claimed tip is taken but posts no second walk message.
    if (claimed_) return true;
    SetCursor(CCursorManager::kHandClickUp);
    CPlayState* play = CPlayState::GetInstance();
    CLevel* level = CLevel::GetInstance();
    // Without a play screen, level or player the tip is still claimed and checked, but nobody
    // walks to it.
    if (play && level && level->GetFloor().playerObject) {
        play->objects->PostMessage(level->GetFloor().playerObject, kGoToMessage, this, 0, 0, 0);
    }
    if (sprite && checkSprite_) sprite->AddChild(checkSprite_);
    claimed_ = true;
    return true;
}

void CTipObject::OnPlayerArrived(std::vector<CItemObject*>&) {
    // An expired tip is already hidden and counted out, so arrival changes nothing.
    if (currentState == kExpired) return;
    if (sprite && checkSprite_) sprite->RemoveChild(checkSprite_);
    // The checkmark goes even when expiry is pending, but the value is credited only while the tip
    // is still meant to lie there.
    if (wantedState != kLying) return;
    counted_ = false;
    CountTipOut();
    // The looked-up "tip_effect" text followed directly by the value; a value of 15 ends the text
    // with 15.
    const TString text = TString::Format("%s%d", LookUpFloorString("tip_effect").CStr(), def_.value);
    ShowMediumText(text, position, floating_ink::kTips, floating_ink::kOutline);
    AddToMetrics(kMetricsTipsCollected, def_.value);
    if (CLevel* level = CLevel::GetInstance()) level->AddTips(def_.value);
    PlayFloorSound(PickupSound(def_.size));
    // counted_ is already false, so the destructor will not count this tip out again.
    flags |= kDead;
}

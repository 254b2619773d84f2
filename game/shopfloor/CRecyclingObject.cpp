/*
 * Loads the bin's animated picture, dock points and collision from its file, and handles the
 * player's arrival. Every carried item is removed from the floor and its summed value taken off
 * the day's money. Arrive only sets the wanted state to recycling; Update, after the state
 * object's own update, starts the toss and its sound on entering that state and returns to idle
 * once the toss's script has ended. While a toss runs, a further arrival leaves the hands
 * untouched.
 */
#include "game/shopfloor/CRecyclingObject.h"

#include <cstdint>

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/graphics/TDrawSpec.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/MetricsCounters.h"
#include "game/shopfloor/StationSounds.h"

CRecyclingObject::CRecyclingObject() : CStation(kRecyclingBinWalk, Pointer::kHand) {
    timerMs = 0;
    wantedState = kIdle;
}

CRecyclingObject::~CRecyclingObject() = default;

bool CRecyclingObject::Init(TVec2 pos) {
    position = pos;
    // The result is ignored: without a definition the bin has no sprite and size 0, and Init still
    // returns true.
    LoadDefinition();
    flags = kUpdated | kVisible | kDepthOnAdd;
    return true;
}

bool CRecyclingObject::LoadDefinition() {
    if (!FileExists(kDefinitionFile)) {
        DebugLog("Recycling bin: %s is missing; the bin has no picture", kDefinitionFile);
        return false;
    }
    TXmlNode document;
    document.Load(kDefinitionFile);
    TXmlNode* definition = document.FindChild("recycle_bin");
    if (definition == nullptr) {
        DebugLog("Recycling bin: %s has no \"recycle_bin\"", kDefinitionFile);
        return false;
    }
    ParseDefinition(*definition);
    return true;
}

void CRecyclingObject::ParseDefinition(TXmlNode& definition) {
    if (const TXmlNode* art = definition.FindChild("art")) {
        animSprite_ = TAnimatedSprite::Create(0);
        // The toss runs on the floor's clock: it stands still while the day is paused.
        animSprite_->SetClock(GetFloorContext().clock);
        animSprite_->SetTexture(TAnimatedTexture::Get(art->GetAttribute("asset"), "", ""));
        // An animated texture is as large as its current frame: size the bin by the idle frame.
        animSprite_->SetCurrentFrame(0);
        SetSizeFromTexture(animSprite_->GetTexture());
        sprite = animSprite_;
        PlaceSpriteAtPosition();
    }
    const TXmlNode* positions = definition.FindChild("positions");
    ReadDockPoint(positions);
    ReadCheckmark(positions);
    ApplyStationCollision(definition);
}

void CRecyclingObject::Update() {
    // Must run first: the switch reads the current state and change flag this update leaves.
    Velox::CStateObject::Update();
    switch (currentState) {
        case kIdle:
            if (stateChanged && animSprite_) animSprite_->SetCurrentFrame(0);
            break;
        case kRecycling:
            if (stateChanged) {
                PlayStationSound(kSound, 0);
                if (animSprite_) animSprite_->Play(kTossSequence);
            }
            // The toss ends when its script calls die().
            if (!animSprite_ || animSprite_->HasNoScript(-1)) wantedState = kIdle;
            break;
        default: break;
    }
}

bool CRecyclingObject::HitTest(const TPoint& point) {
    return animSprite_ && animSprite_->HitTest(point, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1, -1);
}

void CRecyclingObject::Arrive(std::vector<CItemObject*>& hands) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsRecyclingVisits, 1);
    Velox::CObjectManager* objects = FloorObjects();
    if (!hands.empty() && objects) objects->PostMessage(nullptr, kSomethingThrownMessage, nullptr, 0, 0, 0);
    // Still tossing the last load: the items stay in the hands.
    if (currentState != kIdle) return;
    wantedState = kRecycling;
    // Summed in 64 bits so that many values cannot overflow before ClampToInt limits the total;
    // values 30 and 45 give 75, shown as "-$75" with addMoney(-75).
    int64_t total = 0;
    for (CItemObject* item : hands) {
        if (item == nullptr) continue;
        total += item->GetDesc().value;
        // Deleted once the object manager's walk ends, not inside the player's update.
        if (objects) objects->RemoveObject(item);
    }
    hands.clear();
    // A total of zero or less shows no text and leaves the money unchanged.
    if (total > 0) {
        const int loss = ClampToInt(total);
        ShowLossText(TString::Format("-$%d", loss), position, false, floating_ink::kLoss, floating_ink::kOutline);
        if (const auto& addMoney = GetFloorContext().addMoney) addMoney(-loss);
    }
}

/*
 * Runs the treat counter station. It picks from the data file the treat of the last owned upgrade
 * and shows the counter with a countdown animation. When the countdown's script ends, it shows one
 * treat per output place for the player to take one at a time. Update cycles kEmpty, kWorking,
 * kReadyToServe. Each arrival with empty hands takes the last shown treat, and taking the final
 * one returns the counter to kEmpty, which starts a new countdown.
 */
#include "game/shopfloor/CTreatObject.h"

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/script/TScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/StationSounds.h"

namespace {

// Shop 0 when there are no settings.
int CurrentShopIndex() {
    CGameSettings* settings = CGameSettings::GetInstance();
    return settings ? settings->GetCareer().currentShop : 0;
}

}  // namespace

CTreatObject::CTreatObject() : CStation(kTreatCounterWalk, Pointer::kDefault) {}

// position and the time must be set before LoadDefinition, since ParseDefinition places the
// counter picture at position.
bool CTreatObject::Init(TVec2 pos, int time) {
    position = pos;
    timerTime_ = time;
    if (!LoadDefinition()) return false;
    timerSprite_ = MakeFloorAnimation(kTimerAnimation);
    // Without a loaded countdown the sprite is dropped, and Update then does nothing because it
    // checks timerSprite_ first.
    if (!timerSprite_->GetAnimatedTexture()) {
        DebugLog("Treat counter: the countdown \"%s\" does not load; no counter", kTimerAnimation);
        timerSprite_.reset();
        return false;
    }
    timerSprite_->GetDrawSpec() = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0);
    // timerPoint_ comes from the definition, so this step must follow LoadDefinition.
    SetSpriteTranslation(*timerSprite_, timerPoint_);
    flags = kUpdated | kVisible | kReceivesMessages | kDepthOnAdd;
    return true;
}

bool CTreatObject::LoadDefinition() {
    if (!FileExists(kDefinitionFile)) {
        DebugLog("Treat counter: %s is missing; no counter", kDefinitionFile);
        return false;
    }
    TXmlNode document;
    document.Load(kDefinitionFile);
    TXmlNode* treats = document.FindChild("treats");
    if (treats == nullptr) {
        DebugLog("Treat counter: %s has no \"treats\"; no counter", kDefinitionFile);
        return false;
    }
    TString chosen;
    ForEachDefinitionChild(*treats, [&](const TString& name, TXmlNode& treat) {
        // Each owned treat overwrites chosen, so the last owned one in file order wins. With
        // treats A owned, B not owned and C owned, C is chosen.
        if (name == TString("treat") && CLevel::OwnsUpgrade(treat.GetAttribute("upgrade_key"))) {
            chosen = treat.GetAttribute("upgrade_key");
        }
    });
    upgradeKey_ = chosen;
    TXmlNode* definition = nullptr;
    // The second pass takes the first treat with the chosen key, so a repeated key resolves to the
    // earliest entry.
    ForEachDefinitionChild(*treats, [&](const TString& name, TXmlNode& treat) {
        if (definition == nullptr && name == TString("treat") && treat.GetAttribute("upgrade_key") == chosen) {
            definition = &treat;
        }
    });
    if (definition == nullptr) {
        DebugLog("Treat counter: %s has no treat for the upgrade \"%s\"; no counter", kDefinitionFile, chosen.CStr());
        return false;
    }
    return ParseDefinition(*definition);
}

bool CTreatObject::ParseDefinition(TXmlNode& treat) {
    if (const TXmlNode* art = treat.FindChild("art")) {
        sprite = CreateSprite(art->GetAttribute("counter"), position.x, position.y);
        SetSizeFromSprite();
        treatTexture_ = art->GetAttribute("output");
        // The shop mark is swapped for the current shop's own art, numbered from 1: shop index 2
        // gives "treats/treat_shop3".
        if (treatTexture_ == TString(kShopTreatMark)) {
            treatTexture_ = TString::Format("treats/treat_shop%d", CurrentShopIndex() + 1);
        }
    }
    const TXmlNode* positions = treat.FindChild("positions");
    timerPoint_ = positions ? ParsePoint(positions->GetAttribute("timer")) : TVec2();
    ReadDockPoint(positions);
    ReadPlayerAnchor(positions);
    ApplyStationCollision(treat);
    // Cleared first so that a reload after an upgrade replaces the places rather than adding to
    // them.
    treatOffsets_.clear();
    // The centred offsets depend on the size just taken from the counter picture, so "art" must be
    // read before the places and the checkmark.
    ForEachDefinitionChild(treat, [this](const TString& name, TXmlNode& output) {
        if (name != TString("output")) return;
        const TVec2 at = ParsePoint(output.GetAttribute("pos"));
        treatOffsets_.push_back(GetCenteredOffset(at.x, at.y));
    });
    ReadCheckmark(positions);
    if (const TXmlNode* sound = treat.FindChild("sound")) {
        workingSound_ = sound->GetAttribute("working");
        emptySound_ = sound->GetAttribute("empty");
        doneSound_ = sound->GetAttribute("done");
    }
    shownTreats_.clear();
    // currentState -1 with wantedState kEmpty makes the next update see a change into kEmpty,
    // which starts the countdown again.
    currentState = -1;
    wantedState = kEmpty;
    timerMs = 0;
    if (treatOffsets_.empty()) {
        // Ready with nothing to take, it would never count down again.
        DebugLog("Treat counter: the treat for \"%s\" has no places; no counter", upgradeKey_.CStr());
        return false;
    }
    return true;
}

void CTreatObject::StartTimer() {
    if (sprite) sprite->AddChild(timerSprite_);
    // Only a fixed name and a number enter the text.
    lastTimerScript_ = TString::Format("DoAnimDyn = function() %s(%d) end", "Timer", timerTime_);
    if (TScript* script = timerSprite_->GetScript()) script->DoLuaString(lastTimerScript_);
    timerSprite_->Play("DoAnimDyn");
}

void CTreatObject::ShowTreats() {
    PlayStationSound(kReadySound, 0);
    // The countdown comes off the picture while treats are shown; StartTimer puts it back on the
    // next kWorking.
    DetachSprite(timerSprite_);
    for (const TVec2& offset : treatOffsets_) {
        std::shared_ptr<TSprite> treat = CreateSprite(treatTexture_, offset.x, offset.y);
        if (sprite) sprite->AddChild(treat);
        shownTreats_.push_back(treat);
    }
}

void CTreatObject::Update() {
    CStateObject::Update();
    if (!timerSprite_) return;
    switch (currentState) {
        case kEmpty:
            if (stateChanged) wantedState = kWorking;
            break;
        case kWorking:
            if (stateChanged) StartTimer();
            // The end of the countdown is read from its script finishing, so the counter stays
            // working until then.
            if (timerSprite_->HasNoScript(-1)) wantedState = kReadyToServe;
            break;
        case kReadyToServe:
            if (stateChanged) ShowTreats();
            break;
        default: break;
    }
}

bool CTreatObject::HitTest(const TPoint& point) {
    if (!sprite) return false;
    // The picture is moved to the station's position first, so clicks land correctly even before
    // the first draw.
    PlaceSpriteAtPosition();
    return sprite->HitTest(point, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1, -1);
}

void CTreatObject::Arrive(std::vector<CItemObject*>& hands) {
    // A treat is handed over only to empty hands, and only while the counter is ready with treats
    // left.
    if (currentState != kReadyToServe || !hands.empty() || shownTreats_.empty()) return;
    Velox::CObjectManager* objects = FloorObjects();
    if (objects == nullptr) return;
    auto* treat = new CItemObject();
    // The item starts at the last place's offset, which matches the picture removed below, so
    // treats are taken from last to first.
    treat->InitTreat(this, treatTexture_, kTreatItemId, treatOffsets_.back(), playerAnchor);
    objects->AddObject(treat);
    hands.push_back(treat);
    DetachSprite(shownTreats_.back());
    shownTreats_.pop_back();
    // Taking the last treat restarts the cycle: kEmpty leads straight on to kWorking and a new
    // countdown.
    if (shownTreats_.empty()) wantedState = kEmpty;
}

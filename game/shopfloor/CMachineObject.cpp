/*
 * Builds the three machine kinds from trait tables and runs each through idle, working and done
 * states. Init reads the definition: timing, art, owned upgrades, points, sounds and button
 * places. A click sends the player over, and Arrive, given what the player holds, starts a run,
 * hands over the product, or does both. Update does each state's entry work once, when
 * stateChanged is set, and ends a run when timerMs reaches zero; the job button then makes the
 * product. The machine observes the floor's object manager so that a deleted product or job is
 * forgotten.
 */
#include "game/shopfloor/CMachineObject.h"

#include <utility>

#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TDrawSpec.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/LevelDefinition.h"
#include "game/shopfloor/StationSounds.h"

namespace {

constexpr int kSparkleExtra = 8;

// Fabricator: a button click picks the job, no input is needed, the job is dropped once made,
// collecting may restart, clicks are not limited by height, and there are two sparkle spots of 10
// each.
CMachineObject::Traits FabricatorTraits() {
    return {CStation::kFabricatorWalk, CMachineObject::kFabricatorStarted, CMachineObject::kFabricatorFinished,
            true, false, true, true, -1.0f, {{TVec2(44, 55), 10}, {TVec2(81, 55), 10}}};
}

// Patternizer: a button picks the job, which takes input from the player's hands and is dropped
// once made; one sparkle spot of 20.
CMachineObject::Traits PatternizerTraits() {
    return {CStation::kPatternizerWalk, CMachineObject::kPatternizerStarted, CMachineObject::kPatternizerFinished,
            true, true, true, false, -1.0f, {{TVec2(91, 51), 20}}};
}

// Doodazzler: posts no notices (0 skips Notice), keeps the job set by SetButton, needs input, and
// ignores points more than 38 above its position.
CMachineObject::Traits DoodazzlerTraits() {
    return {CStation::kDoodazzlerWalk, 0, 0, false, true, false, false, 38.0f, {{TVec2(72, 45), 10}, {TVec2(105, 45), 10}}};
}

}  // namespace

CFabricatorObject::CFabricatorObject() : CMachineObject(FabricatorTraits()) {}
CPatternizerObject::CPatternizerObject() : CMachineObject(PatternizerTraits()) {}
CDoodazzlerObject::CDoodazzlerObject() : CMachineObject(DoodazzlerTraits()) {}

CMachineObject* NewMachineObject(int typeId) {
    switch (MachineKindOf(typeId)) {
        case MachineKind::kFabricator: return new CFabricatorObject();
        case MachineKind::kPatternizer: return new CPatternizerObject();
        case MachineKind::kDoodazzler: return new CDoodazzlerObject();
        default: return nullptr;
    }
}

// The manager is remembered in watched_ so the destructor removes the observer from the same
// manager it was added to.
CMachineObject::CMachineObject(Traits traits)
    : CStation(traits.walkMessageId, Pointer::kDefault), traits_(std::move(traits)) {
    // Idle from the first update on.
    wantedState = kIdle;
    watched_ = FloorObjects();
    if (watched_) watched_->AddObserver(this);
}

CMachineObject::~CMachineObject() {
    StopStationSound(workingSound_);
    if (watched_) watched_->RemoveObserver(this);
}

// product_ and job_ are plain pointers; clearing them here lets later reads see null instead of a
// deleted object.
void CMachineObject::OnDeletingObject(Velox::CObject* obj) {
    if (obj == static_cast<Velox::CObject*>(product_)) product_ = nullptr;
    if (obj == static_cast<Velox::CObject*>(job_)) job_ = nullptr;
}

bool CMachineObject::Init(TVec2 pos, int typeId) {
    position = pos;
    typeId_ = typeId;
    LoadDefinition(typeId);
    flags = kUpdated | kVisible | kReceivesMessages | kDepthOnAdd;
    return true;
}

bool CMachineObject::LoadDefinition(int typeId) {
    return LoadStationDefinition(kMachineFile, typeId, [this](TXmlNode& machine) { return ParseDefinition(machine); });
}

// The drawn sprite is only switched to animSprite_ at the end of ParseDefinition, after all
// upgrades have had their turn.
bool CMachineObject::ShowAnimation(const TString& asset) {
    std::shared_ptr<TAnimatedSprite> made = MakeFloorAnimation(asset);
    if (!made->GetAnimatedTexture()) {
        DebugLog("Machine %d: animation \"%s\" does not load; the machine keeps its picture", typeId_, asset.CStr());
        return false;
    }
    HideCheckmark();
    animSprite_ = std::move(made);
    animSprite_->Play("Idle");
    SetSizeFromTexture(animSprite_->GetTexture());
    return true;
}

// Later entries override earlier ones. Example: timing work 5000, then an owned speed upgrade with
// param 3000, gives workTime_ 3000. Each owned upgrade's asset replaces the animation, so the last
// one that loads is shown.
bool CMachineObject::ParseDefinition(TXmlNode& machine) {
    if (const TXmlNode* timing = machine.FindChild("timing")) workTime_ = timing->GetAttribute("work").ToInt();
    if (const TXmlNode* art = machine.FindChild("art")) ShowAnimation(art->GetAttribute("asset"));
    ForEachDefinitionChild(machine, [this](const TString& name, TXmlNode& upgrade) {
        if (name != TString("upgrade") || !CLevel::OwnsUpgrade(upgrade.GetAttribute("key"))) return;
        const TString type = upgrade.GetAttribute("type");
        const int param = upgrade.GetAttribute("param").ToInt();
        if (type == TString("speed")) {
            workTime_ = param;
            // A speed upgrade of exactly 1000 also turns sparkles on; any quality upgrade does.
            if (param == 1000) sparkles_ = true;
        } else if (type == TString("quality")) {
            qualityPercent_ = param;
            sparkles_ = true;
        }
        ShowAnimation(upgrade.GetAttribute("asset"));
    });
    // Without any loaded animation, sprite keeps whatever it held before.
    if (animSprite_) {
        animSprite_->GetDrawSpec() = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0);
        SetSpriteTranslation(*animSprite_, position);
        sprite = animSprite_;
    }
    // Read after the upgrades: the points follow the size of the last picture.
    const TXmlNode* positions = machine.FindChild("positions");
    if (positions) {
        const TVec2 spawn = ParsePoint(positions->GetAttribute("spawn"));
        spawnPoint_ = GetLocalPoint(spawn.x, spawn.y);
    }
    ReadDockPoint(positions);
    ReadCheckmark(positions);
    if (const TXmlNode* sound = machine.FindChild("sound")) {
        workingSound_ = sound->GetAttribute("working");
        completeSound_ = sound->GetAttribute("working_complete");
    }
    // A missing buttonN child leaves that place at its previous value, which is zero until set.
    const char* buttonNames[kButtonPlaces] = {"button0", "button1", "button2"};
    for (int i = 0; i < kButtonPlaces; ++i) {
        if (const TXmlNode* button = machine.FindChild(buttonNames[i])) {
            const TVec2 offset = ParsePoint(button->GetAttribute("offset"));
            buttonPoints_[size_t(i)] = GetLocalPoint(offset.x, offset.y);
        }
    }
    ApplyStationCollision(machine);
    return true;
}

// On an out-of-range index, point is left untouched.
bool CMachineObject::GetButtonPoint(int index, TVec2& point) const {
    if (index < 0 || index >= kButtonPlaces) return false;
    point = buttonPoints_[size_t(index)];
    return true;
}

void CMachineObject::Play(const char* sequence) {
    if (animSprite_) animSprite_->Play(sequence);
}

void CMachineObject::Notice(int id) {
    if (id == 0) return;
    if (Velox::CObjectManager* objects = FloorObjects()) objects->PostMessage(nullptr, id, this, 0, 0, 0);
}

void CMachineObject::SetPaused(bool paused) {
    if (currentState != kWorking) return;
    if (paused) {
        if (animSprite_) animSprite_->Stop();
        PauseStationSound(workingSound_, true);
    } else {
        Play("Working");
        PauseStationSound(workingSound_, false);
    }
}

// A button click while working does not replace the running job, so the product made at done
// matches the run.
void CMachineObject::OnMessage(int id, Velox::CObject* sender, uint32_t, uint32_t, uint32_t) {
    if (id != CItemObject::kClickedMessage && id != CButtonObject::kClickedMessage) return;
    SendPlayer();
    if (id == CButtonObject::kClickedMessage && traits_.buttonChoosesJob && currentState != kWorking) {
        if (auto* button = dynamic_cast<CButtonObject*>(sender)) job_ = button;
    }
}

// Example with maxHitAbove 38 at position.y 200: a click at y 150 is 50 above and misses; one at y
// 170 is 30 above and goes on to the sprite test.
bool CMachineObject::HitTest(const TPoint& point) {
    if (!animSprite_) return false;
    if (traits_.maxHitAbove >= 0.0f && position.y - float(point.y) > traits_.maxHitAbove) return false;
    return animSprite_->HitTest(point, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1, -1);
}

// Only sets wantedState; EnterWorking runs on a later Update.
bool CMachineObject::TryStart(std::vector<CItemObject*>& hands) {
    if (job_ == nullptr) return false;
    if (traits_.needsInput && !job_->TakeInput(hands)) return false;
    wantedState = kWorking;
    Notice(traits_.startedNotice);
    return true;
}

// Working: ignored. Done with empty hands: the product is handed over. Done while holding: only
// input-taking machines act, starting the next run before the old product is handed over, so a
// refused input leaves the product at the machine. Otherwise a run is tried.
void CMachineObject::Arrive(std::vector<CItemObject*>& hands) {
    if (currentState == kWorking) return;
    if (currentState == kDone) {
        if (hands.empty()) {
            // A run whose button made nothing leaves nothing to hand over.
            if (product_ != nullptr) hands.push_back(product_);
            product_ = nullptr;
            wantedState = kIdle;
            // The fabricator drops its job at done, so this restarts only if a button was clicked
            // while the product waited.
            if (traits_.startsAfterCollecting) TryStart(hands);
            return;
        }
        if (!traits_.needsInput) return;
        CItemObject* made = product_;
        if (!TryStart(hands)) return;
        if (made != nullptr) hands.push_back(made);
        product_ = nullptr;
        return;
    }
    TryStart(hands);
}

// Entry actions run only on the update where stateChanged is set. Working checks the timer on
// every update.
void CMachineObject::Update() {
    CStateObject::Update();
    switch (currentState) {
        case kIdle:
            if (stateChanged) Play("Idle");
            break;
        case kWorking:
            if (stateChanged) EnterWorking();
            if (timerMs <= 0) FinishWork();
            break;
        case kDone:
            if (stateChanged) EnterDone();
            break;
        default: break;
    }
}

// Emitter ids from the previous run are discarded here, not in FinishWork. With no particle
// engine, a sparkling machine works without emitters.
void CMachineObject::EnterWorking() {
    timerMs = workTime_;
    Play("Working");
    PlayStationSound(workingSound_, 1);
    emitters_.clear();
    if (!sparkles_) return;
    Velox::CParticleEngine* particles = FloorParticles();
    if (particles == nullptr) return;
    for (const SparkleSpot& spot : traits_.sparkles) {
        Velox::CParticleData data;
        data.point = GetLocalPoint(spot.point.x, spot.point.y);
        emitters_.push_back(particles->StartEmitter(kSparklePreset, spot.count, true, &data, kSparkleExtra));
    }
}

void CMachineObject::FinishWork() {
    if (Velox::CParticleEngine* particles = FloorParticles()) {
        for (int emitter : emitters_) {
            // A negative id is never passed to StopEmitter.
            if (emitter >= 0) particles->StopEmitter(emitter, -1);
        }
    }
    StopStationSound(workingSound_);
    PlayStationSound(completeSound_, 0);
    // Runs once: the next update leaves the working state.
    wantedState = kDone;
    Notice(traits_.finishedNotice);
}

// Without a job the product is null, and a later empty-handed Arrive hands over nothing. The
// doodazzler keeps its job for the next run.
void CMachineObject::EnterDone() {
    product_ = job_ ? job_->MakeProduct(spawnPoint_) : nullptr;
    if (product_ != nullptr) product_->AddValuePercent(qualityPercent_);
    if (traits_.clearsJobWhenDone) job_ = nullptr;
    Play("Idle");
}

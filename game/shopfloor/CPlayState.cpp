/*
 * Runs the play screen of a shop day. The constructor takes the day from the hand-over record or
 * from the career, wraps the floor generator in a random source that counts its draws, fills the
 * shared floor context, and then builds the level and its pictures. Update moves the floor clock
 * forward on each unpaused step. SetPauseState and ShowPauseDialog halt and resume the machines,
 * play timers and sounds together. The builder factory, the tutorial factory and the floor
 * generator are process-wide settings read only at construction. The destructor tears things down
 * so the floor objects are gone before the shared context is emptied.
 */
#include "game/shopfloor/CPlayState.h"

#include "engine/CBaseGame.h"
#include "engine/CStateObject.h"
#include "engine/CSoundTable.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/CTutorialSystem.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/FloorServices.h"
#include "game/shopfloor/Tints.h"

namespace {

// The screen GetInstance returns. The newest constructed screen replaces it, and only that same
// screen's destructor clears it.
CPlayState* currentPlayState = nullptr;

constexpr int kLevelPlayTimer = 7;
constexpr int kStoryPlayTimer = 1;
constexpr int kEndlessPlayTimer = 2;
constexpr uint8_t kEscape = 27;
// Where the shop's pictures are centred.
constexpr float kFloorCentreX = 400.0f;
constexpr float kFloorCentreY = 300.0f;

// A function-local static is built on first use, so a setter called from any file before the first
// screen finds it ready. An empty factory means the constructor uses the default.
CPlayState::FloorBuilderFactory& BuilderFactory() {
    static CPlayState::FloorBuilderFactory factory;
    return factory;
}

CPlayState::TutorialFactory& TutorialMaker() {
    static CPlayState::TutorialFactory factory;
    return factory;
}

// The tutorial is loaded before it is handed over, so Start can be called on it right away.
std::unique_ptr<CDayTutorial> MakeDayTutorial() {
    auto tutorial = std::make_unique<CTutorialSystem>();
    tutorial->Load();
    return tutorial;
}

// Returned by reference so SetFloorRandom can overwrite the stored pointer. Null means
// constructors fall back to the platform's generator.
TRandom*& FloorGenerator() {
    static TRandom* generator = nullptr;
    return generator;
}

// With no settings instance the screen behaves as story mode, which also decides whether a
// tutorial is made.
int CurrentGameMode() {
    const CGameSettings* settings = CGameSettings::GetInstance();
    return settings ? settings->GetCurrentGameMode() : CGameSettings::kStoryMode;
}

// The record handed over, or the career's day when there is none.
PlayStateParams ParamsFrom(const Velox::CHandOverBlock& block) {
    // A handed-over record wins outright. Otherwise only shopIndex and levelIndex come from the
    // career. The log adds 1 to each index, so shop index 0 is reported as shop 1.
    if (const PlayStateParams* params = block.Get<PlayStateParams>()) return *params;
    PlayStateParams params;
    if (CGameSettings* settings = CGameSettings::GetInstance()) {
        params.shopIndex = settings->GetCareer().currentShop;
        params.levelIndex = settings->GetCareer().currentLevel;
    }
    DebugLog("PlayState: no day was handed over; playing shop %d level %d", params.shopIndex + 1,
             params.levelIndex + 1);
    return params;
}

// The screen's captions stand still over the floor: each is drawn once into a picture rather than
// glyph by glyph in every frame.
void DrawCaptionsAsPictures(TWindow& window) {
    // Recurses through the whole window tree, so captions nested at any depth are switched, not
    // just direct children.
    for (TWindow* child : window.GetChildren()) {
        if (TText* text = TText::Cast(child)) text->SetDrawnAsPicture(true);
        DrawCaptionsAsPictures(*child);
    }
}

}  // namespace

TWindow* CPlayState::Create() { return new CPlayState; }

CPlayState* CPlayState::GetInstance() { return currentPlayState; }

void CPlayState::SetFloorBuilderFactory(FloorBuilderFactory factory) { BuilderFactory() = std::move(factory); }
void CPlayState::SetTutorialFactory(TutorialFactory factory) { TutorialMaker() = std::move(factory); }
void CPlayState::SetFloorRandom(TRandom* generator) { FloorGenerator() = generator; }

// The source is captured by value when the screen is built, so a later SetFloorRandom does not
// reach this screen. Every draw through random_ or any copy of it increments this screen's
// drawsTaken_, because the lambda captures this.
CPlayState::CPlayState()
    : params_(ParamsFrom(GetInitParameter())),
      random_([this, source = FloorGenerator() ? Velox::GeneratorRandom(*FloorGenerator()) : Velox::PlatformRandom()] {
          ++drawsTaken_;
          return source();
      }) {
    // Effects and particles get copies of random_. Their draws therefore count in drawsTaken_ too,
    // and the copies must not be used after this screen is gone.
    effects = std::make_unique<Velox::CEffectManager>(random_);
    particles = std::make_unique<Velox::CParticleEngine>(random_);
    // Without a floor script state nothing is bound, and scripts cannot pause the day or send
    // keys.
    if (lua_State* script = FloorScriptState()) {
        bindings_.Bind(script, "SetPauseState", this, &CPlayState::SetPauseState);
        bindings_.Bind(script, "SendEscKey", this, &CPlayState::HandleKey);
        bindings_.Bind(script, "StartTutorial", this, &CPlayState::StartTutorial);
    }
    // Set before the level is made, so objects created during Load and Populate already find this
    // screen through GetInstance.
    currentPlayState = this;
    FloorContext& floor = GetFloorContext();
    floor.objects = objects.get();
    floor.effects = effects.get();
    floor.random = random_;
    floor.clock = &floorClock_;
    floor.addMoney = [this](int amount) { AddMoney(amount); };
    metrics_ = CMetrics::GetInstance();
    // Only the level timer is reset. The story or endless timer keeps accumulating across days.
    if (metrics_) metrics_->ResetTimer(kLevelPlayTimer);
    const bool story = CurrentGameMode() == CGameSettings::kStoryMode;
    if (metrics_) {
        metrics_->StartTimer(kLevelPlayTimer);
        metrics_->StartTimer(story ? kStoryPlayTimer : kEndlessPlayTimer);
    }
    AddFlags(kWindowTakesFocus);
    if (CGameSettings* settings = CGameSettings::GetInstance()) career_ = &settings->GetCareer();
    LoadTints();

    // The builder is owned here and handed to the level as a raw pointer. The destructor resets
    // level_ in its body, so the level goes before the builder member is destroyed.
    builder_ = BuilderFactory() ? BuilderFactory()() : std::make_unique<CShopFloorBuilder>();
    level_ = std::make_unique<CLevel>(builder_.get());
    level_->Load(params_);
    level_->Populate();
    // BuildBackground reads the loaded level's definition, so it must follow Load.
    BuildBackground();
    builder_->ReloadCatalogue(*level_);
    // The tutorial exists only for shop index 0, level index 0 in story mode. A factory that
    // returns null leaves tutorial_ empty, and StartTutorial then does nothing.
    if (params_.shopIndex == 0 && params_.levelIndex == 0 && story) {
        tutorial_ = TutorialMaker() ? TutorialMaker()() : MakeDayTutorial();
    }
    // The phases differ, so the first Update switches to phase 1 and takes the keyboard focus
    // once.
    currentPhase_ = 0;
    wantedPhase_ = 1;
}

// ownsFloorContext is taken before objects is reset, because after that reset the comparison no
// longer says whose context it is. A newer screen's context is therefore never emptied by an older
// screen.
CPlayState::~CPlayState() {
    if (currentPlayState == this) currentPlayState = nullptr;
    const bool ownsFloorContext = GetFloorContext().objects == objects.get();
    // This runs before level_ is reset, because RunPlayTimers asks the level whether it is endless
    // to pick the mode timer.
    RunPlayTimers(false);
    tutorial_.reset();
    level_.reset();
    floorSprite_.reset();
    backgroundSprite_.reset();
    plantsSprite_.reset();
    metrics_.reset();
    // The floor's objects go before the builder that made them.
    objects.reset();
    // Last: the floor objects reach the screen through it until they are gone.
    if (ownsFloorContext) ResetFloorContext();
}

// The base PostCreate runs first, so the script-made children exist before they are hidden or
// recaptioned.
void CPlayState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    DrawCaptionsAsPictures(*this);
    ShowChild("tutorial_dialog", false);
    ShowChild("pause_dialog", false);
    // The upgrade button's stand-in shows only while the button is hidden.
    ShowChild("endlessUpgradeButton_disabled", false);
    // In story mode the upgrade button is hidden here. SetButtonsHidden only ever shows it again
    // for endless levels.
    if (!level_->IsEndless()) ShowChild("endlessUpgradeButton", false);
}

// The floor sprite carries the background and plants as children. Drawing it before the base draw
// puts all shop pictures under the floor objects, centred on the floor point.
void CPlayState::Draw() {
    if (floorSprite_) {
        TRenderer2dScope scope;
        TMat3& matrix = floorSprite_->GetDrawSpec().matrix;
        matrix.m[2][0] = kFloorCentreX;
        matrix.m[2][1] = kFloorCentreY;
        floorSprite_->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
    }
    Velox::CBaseState::Draw();
}

void CPlayState::Update() {
    // Each unpaused Update adds one fixed step to the floor clock before the objects update, so
    // they all see the new time. While paused, the clock and every animation tied to it stand
    // still.
    if (!paused) floorClock_.SetTime(floorClock_.GetTime() + Velox::CStateObject::kStepMs);
    Velox::CBaseState::Update();
    if (wantedPhase_ != currentPhase_) {
        currentPhase_ = wantedPhase_;
        if (currentPhase_ == 1) TakeFocus();
    }
    // The intro closes after its button resumed the day: Escape and the debug keys would go
    // nowhere for the rest of the day.
    KeepKeyboard();
}

bool CPlayState::OnKeyDown(uint8_t key, uint32_t) { return HandleKey(key); }

// Escape flips the dialog against its current visibility. The return is always true, so no key
// ever passes on to other windows.
bool CPlayState::HandleKey(uint8_t key) {
    if (key == kEscape) ShowPauseDialog(!IsChildShown("pause_dialog"));
    if (TPlatform::IsEnabled("cheatmode")) DebugKey(key);
    return true;
}

// Endless 'w' adds goalIncrement when it is above 0, and the level's goal otherwise. For example,
// an increment of 0 adds GetGoal(). Story 'w', 'l' and 'e' add the goal, nothing, or the expert
// goal, then end the day.
void CPlayState::DebugKey(uint8_t key) {
    CLevel& level = *level_;
    const bool story = !level.IsEndless();
    switch (key) {
        case 'w':
            if (story) {
                level.AddMoney(level.GetGoal());
                level.EndDay();
            } else {
                const int increment = level.GetDefinition().goalIncrement;
                level.AddMoney(increment > 0 ? increment : level.GetGoal());
            }
            break;
        case 'l':
            if (story) {
                level.AddMoney(0);
                level.EndDay();
            }
            break;
        case 'e':
            if (story) {
                level.AddMoney(level.GetExpertGoal());
                level.EndDay();
            }
            break;
        case 'c': level.LoseStar(); break;
        case '=': level.AddMoney(50); break;
        case 't': level.AddTips(1000); break;
        default: break;
    }
}

// Does not touch the dialogs. Focus is retaken on resume before the play timers restart.
void CPlayState::SetPauseState(bool pause, bool keepSounds) {
    SetPaused(pause);
    level_->PauseMachines(pause);
    if (!keepSounds) PauseSounds(pause);
    if (!pause) TakeFocus();
    RunPlayTimers(!pause);
}

void CPlayState::StartTutorial() {
    if (tutorial_) tutorial_->Start();
}

// Closing always resumes the day and sounds, even when the pause came from elsewhere. Opening
// while already paused changes nothing, though the changed flag is still set.
void CPlayState::ShowPauseDialog(bool show) {
    if (!show) {
        ShowChild("pause_dialog", false);
        if (lessonHiddenByPause_) ShowChild("tutorial_dialog", true);
        lessonHiddenByPause_ = false;
        SetPaused(false);
        level_->PauseMachines(false);
        TakeFocus();
        RunPlayTimers(true);
        PauseSounds(false);
    } else if (!paused) {
        ShowChild("pause_dialog", true);
        // The lesson's dialog would lie under the pause dialog: it waits hidden.
        lessonHiddenByPause_ = IsChildShown("tutorial_dialog");
        if (lessonHiddenByPause_) ShowChild("tutorial_dialog", false);
        SetPaused(true);
        level_->PauseMachines(true);
        RunPlayTimers(false);
        PauseSounds(true);
    }
    Velox::CBaseGame::SetChangedFlag();
}

// While the day's results are up, the button and its dimmed plate are both hidden, whatever hide
// says.
void CPlayState::SetButtonsHidden(bool hide) {
    // Once the day has ended its results lie over the floor: nothing of the floor is pressed again,
    // and no plate of the floor shows beside or under theirs.
    const bool ended = level_->HasDayEnded();
    ShowChild("pauseButton", !hide && !ended);
    if (level_->IsEndless()) {
        ShowChild("endlessUpgradeButton", !hide && !ended);
        // The stand-in takes the button's place while it is hidden, never lies under it.
        ShowChild("endlessUpgradeButton_disabled", hide && !ended);
    }
}

// Calling this again replaces the floor sprite. plantsSprite_ is reset first, so a level without
// plants does not keep an old plants picture.
void CPlayState::BuildBackground() {
    const LevelDefinition& def = level_->GetDefinition();
    floorSprite_ = Velox::CObject::CreateSprite(def.floorImage, 0.0f, 0.0f);
    backgroundSprite_ = Velox::CObject::CreateSprite(def.backgroundImage, 0.0f, 0.0f);
    floorSprite_->AddChild(backgroundSprite_);
    plantsSprite_.reset();
    if (!def.plantsImage.IsEmpty()) {
        plantsSprite_ = Velox::CObject::CreateSprite(def.plantsImage, 0.0f, 0.0f);
        floorSprite_->AddChild(plantsSprite_);
    }
}

void CPlayState::AddMoney(int amount) { level_->AddMoney(amount); }

CPlayer* CPlayState::GetPlayer() const { return level_->GetFloor().player; }
CRackObject* CPlayState::GetRack() const { return level_->GetFloor().rack; }
CMannequinObject* CPlayState::GetMannequin() const { return level_->GetFloor().mannequin; }
std::vector<CClientDock*> CPlayState::GetClientDocks() const { return level_->GetFloor().clientDocks; }

// The screen's children live in its parent modal window when there is one, and in the screen
// itself otherwise.
TWindow* CPlayState::FindScreenChild(const char* name) {
    TWindow* holder = GetParentModal();
    if (holder == nullptr) holder = this;
    TWindow* child = holder->FindChild(name);
    if (child == nullptr) DebugLog("PlayState: the screen has no window \"%s\"", name);
    return child;
}

void CPlayState::ShowChild(const char* name, bool show) {
    if (TWindow* child = FindScreenChild(name)) {
        const uint32_t flags = child->GetWindowFlags();
        // Only the visible bit changes. The window's other flags are kept as they were.
        child->SetWindowFlags(show ? (flags | kWindowVisible) : (flags & ~kWindowVisible));
    }
}

bool CPlayState::IsChildShown(const char* name) {
    TWindow* child = FindScreenChild(name);
    // A missing window counts as hidden, so the pause toggle then opens the dialog.
    return child != nullptr && (child->GetWindowFlags() & kWindowVisible) != 0;
}

void CPlayState::TakeFocus() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocusWindow(this);
}

// Without metrics this does nothing. Without a level, the story timer is the one started or
// stopped.
void CPlayState::RunPlayTimers(bool run) {
    if (!metrics_) return;
    const int modeTimer = level_ && level_->IsEndless() ? kEndlessPlayTimer : kStoryPlayTimer;
    if (run) {
        metrics_->StartTimer(kLevelPlayTimer);
        metrics_->StartTimer(modeTimer);
    } else {
        metrics_->StopTimer(kLevelPlayTimer);
        metrics_->StopTimer(modeTimer);
    }
}

void CPlayState::PauseSounds(bool pause) {
    Velox::CBaseGame::PauseMusic(pause);
    CSoundTable::PauseAll(pause);
}

// The screen a shop day is played on: owns the day's level, draws the shop's pictures under the
// floor objects, pauses and resumes the day (pause dialog, scripts, losing the application's
// focus), answers Escape and the debug keys, and starts the first story level's tutorial. Made by
// "scripts/playstate.lua" inside "PlayStateModalWindow" as the window type "PlayState".
//
// Every floor object reaches the screen through GetInstance: its object manager (`objects`), its
// effects and particles, the floor clock that every floor animation runs on, and the one random
// generator every floor draw comes from.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/CBaseState.h"
#include "engine/RandomSource.h"
#include "framework/core/TClock.h"
#include "framework/script/LuaBinding.h"
#include "game/shopfloor/PlayStateParams.h"

class CClientDock;
class CFloorBuilder;
class CLevel;
class CMannequinObject;
class CMetrics;
class CPlayer;
class CRackObject;
class TRandom;
class TSprite;
struct CareerRecord;

// The first story level's tutorial, as the play screen drives it.
class CDayTutorial {
public:
    virtual ~CDayTutorial() = default;
    virtual void Start() = 0;
};

class CPlayState : public Velox::CBaseState {
public:
    static TWindow* Create();
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    // Null while no play screen exists.
    static CPlayState* GetInstance();

    // What the screen uses to make things, for the day about to start (the screen reads these at
    // construction). Each empty (or null) restores the default.
    // The builder of the floor's objects; the default makes the objects the game has.
    using FloorBuilderFactory = std::function<std::unique_ptr<CFloorBuilder>()>;
    static void SetFloorBuilderFactory(FloorBuilderFactory factory);
    // The tutorial of shop 1, level 1, story mode; by default the one of "data/tutorial.xml". A
    // factory that makes nothing gives the day none.
    using TutorialFactory = std::function<std::unique_ptr<CDayTutorial>()>;
    static void SetTutorialFactory(TutorialFactory factory);
    // Where floor draws come from; default the platform's generator. Not owned.
    static void SetFloorRandom(TRandom* generator);

    // Takes the hand-over record (none: the career's shop and level, difficulty 0, no comic,
    // logged), binds "SetPauseState", "SendEscKey" and "StartTutorial" in the window script, starts
    // the play timers, fills the floor's context (objects, effects, generator, floor clock, money),
    // loads the tints, then makes, loads and populates the level and its pictures.
    CPlayState();
    // Stops the play timers, deletes the tutorial and the level (which records the day), then the
    // floor objects go with the base screen; the floor's context is emptied last.
    ~CPlayState() override;

    const char* GetClassName() const override { return "CPlayState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // Hides "tutorial_dialog" and "pause_dialog"; in story mode also the endless upgrade buttons.
    void PostCreate(TWindowStyle& style) override;
    // The shop's pictures centred on the screen, then the floor objects, particles and effects.
    void Draw() override;
    // Escape toggles the pause dialog; with "cheatmode" on, the debug keys act on the level.
    // Every key is taken.
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    // The floor's step; the first one gives the screen the keyboard, and so does any step that
    // finds the keyboard with the screen's own modal window (a window over the day closed).
    void Update() override;

    // The key handling of OnKeyDown; scripts send keys here ("SendEscKey").
    bool HandleKey(uint8_t key);
    // While paused nothing on the floor moves; keepSounds leaves music and sounds playing (the
    // results screen opens over a paused day).
    void SetPauseState(bool paused, bool keepSounds);
    // Nothing when the day has no tutorial.
    void StartTutorial();
    // Opening it pauses the day unless it is paused already; closing it resumes the day.
    void ShowPauseDialog(bool show);
    // "pauseButton" (and in the endless modes "endlessUpgradeButton") while a customer is dragged;
    // once the day has ended they stay hidden, with the upgrade button's dimmed plate.
    void SetButtonsHidden(bool hide);
    // The floor picture with the shop's picture and plants over it, from the level's pictures.
    void BuildBackground();
    void AddMoney(int amount);

    const PlayStateParams& GetParams() const { return params_; }
    CLevel* GetLevel() const { return level_.get(); }
    CDayTutorial* GetTutorial() const { return tutorial_.get(); }
    // The current level's floor objects; null when the floor has none.
    CPlayer* GetPlayer() const;
    CRackObject* GetRack() const;
    CMannequinObject* GetMannequin() const;
    std::vector<CClientDock*> GetClientDocks() const;

    // Runs while the day runs: 16 ms per floor step, held while paused.
    const TClock& GetFloorClock() const { return floorClock_; }
    TClock& GetFloorClock() { return floorClock_; }
    uint32_t GetFloorTime() const { return floorClock_.GetTime(); }
    // One word per call, from the day's generator.
    uint32_t NextRandom() { return random_(); }
    Velox::RandomSource GetRandom() const { return random_; }
    // Words the floor has drawn so far (replays compare them).
    uint64_t GetDrawsTaken() const { return drawsTaken_; }

    const std::shared_ptr<TSprite>& GetFloorSprite() const { return floorSprite_; }

private:
    // The modal window's child of that name, or null (logged: the screen's script lacks it).
    TWindow* FindScreenChild(const char* name);
    void ShowChild(const char* name, bool show);
    bool IsChildShown(const char* name);
    void TakeFocus();
    // Level play and story or endless play.
    void RunPlayTimers(bool run);
    void PauseSounds(bool pause);
    void DebugKey(uint8_t key);

    PlayStateParams params_;
    uint64_t drawsTaken_ = 0;
    Velox::RandomSource random_;
    TClock floorClock_;
    int wantedPhase_ = 0;
    int currentPhase_ = 0;
    // The lesson's dialog was shown when the pause dialog opened, and comes back with the day.
    bool lessonHiddenByPause_ = false;
    std::unique_ptr<CFloorBuilder> builder_;
    std::unique_ptr<CLevel> level_;
    std::shared_ptr<TSprite> floorSprite_;
    std::shared_ptr<TSprite> backgroundSprite_;
    std::shared_ptr<TSprite> plantsSprite_;
    CareerRecord* career_ = nullptr;
    std::unique_ptr<CDayTutorial> tutorial_;
    std::shared_ptr<CMetrics> metrics_;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

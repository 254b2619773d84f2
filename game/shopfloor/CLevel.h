// One shop day: reads its shop file (the shop's furniture and the level being played), has the
// floor's objects made from it and grows in place on endless days. Exactly one exists while a
// level is played; the play screen makes and deletes it.
#pragma once

#include "game/shell/CareerRecord.h"
#include "framework/script/LuaBinding.h"
#include "game/shopfloor/CFloorBuilder.h"
#include "game/shopfloor/DayResult.h"
#include "game/shopfloor/FloorObjects.h"
#include "game/shopfloor/LevelDefinition.h"
#include "game/shopfloor/PlayStateParams.h"

class TXmlNode;

class CLevel {
public:
    // Stars on the floor at the start of an endless day, by difficulty.
    static constexpr int kStarsByDifficulty[] = {5, 4, 3};

    // Becomes the current level and opens the day's metrics: outcome -1, the day's counters 0;
    // binds "CheckEndlessUpgrades" in the window script and clears the count of fashion tips on the
    // floor. Objects are made by the builder (not owned; null makes none). The game mode and
    // career come from the game's settings (story and a fresh career without them).
    explicit CLevel(CFloorBuilder* builder = nullptr);
    // Stops the shop's music and writes the day's metrics record; a day without a result is
    // recorded as left (outcome 2). The floor's objects belong to the object manager.
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Null while no level is played.
    static CLevel* GetInstance();

    // Reads the shop file of the record's shop for the game mode, and its level. False when the
    // file or its "shop" is missing: the level keeps its defaults and the floor is built from them.
    bool Load(const PlayStateParams& params);
    // A story level, or the first day of an endless one; null reads nothing.
    void ParseLevel(TXmlNode* level);
    // Endless: reads the level element after the career's endless level counter and applies it to
    // the running floor: new timers, goal, machines, buttons, docks, queue places, mannequin.
    // Without such an element the goal rises by the last increment again. A growth that does not
    // raise the goal ends growth for the day (logged once): nothing is read after it. False when
    // the file cannot be read or growth has ended.
    bool LoadNextEndlessLevel();
    // Has every floor object made, in the floor's order, then starts the shop's music.
    void Populate();
    // The station of a machine definition with its buttons, made by the builder, which registers
    // the buttons' products in the item lists; null when the type id names no machine (1000..1099
    // fabricator, 1100..1199 patternizer, 1200..1299 doodazzler).
    Velox::CObject* CreateMachine(MachineDef def);

    // The day's running (LevelRunning.cpp).
    // The only way money changes: never below 0; crossing the goal and the expert goal shows,
    // sounds and counts them once (story), or grows an endless day.
    void AddMoney(int amount);
    void AddTips(int amount);
    // Hands the day's result to the results screen over the paused day, or closes the day into the
    // comic screen. A day ends once: later requests are logged and do nothing.
    void EndDay();
    void EndDayIfComic();
    // No customer at a dock or in the queue, nothing dragged, the player idle, no fashion tip
    // lying on the floor.
    bool IsFloorIdle() const;
    // The machines, then the client docks.
    void PauseMachines(bool pause);
    // Endless: the last star leaves the floor; the day ends when none is left.
    void LoseStar();
    // After the endless upgrade screen: music, player, tips, machines, pictures, docks, rack,
    // accessories and treat counter take what was bought.
    void CheckEndlessUpgrades();
    DayResult MakeDayResult() const;
    int GetMoney() const { return money_; }
    bool IsGoalReached() const { return goalReached_; }
    bool IsExpertReached() const { return expertReached_; }
    bool HasDayEnded() const { return dayEnded_; }
    // Tells the customer queue to stop sending customers (the day's time is up).
    void StopCustomerSpawning();

    FloorObjects& GetFloor() { return floor_; }
    const FloorObjects& GetFloor() const { return floor_; }
    CFloorBuilder& GetBuilder() { return builder_; }

    // The four customer timer adjustments: spawn, heart decrease, catalogue browsing, accessory
    // requests.
    void GetCustomerTimers(int& spawn, int& heartDecrease, int& browseCatalog, int& requestAccessory) const;
    LevelItemLists* GetItemLists() { return &itemLists_; }

    LevelDefinition& GetDefinition() { return def_; }
    const LevelDefinition& GetDefinition() const { return def_; }
    int GetGameMode() const { return gameMode_; }
    bool IsEndless() const;
    int GetLevelIndex() const { return levelIndex_; }
    int GetDifficulty() const { return difficulty_; }
    bool EndsToComic() const { return endToComic_; }
    int GetComicCode() const { return comicCode_; }
    int GetTips() const { return tips_; }
    int GetGoal() const { return def_.goal; }
    int GetExpertGoal() const { return def_.expertGoal; }
    bool IsEndlessGrowthEnded() const { return growthEnded_; }
    // 5, 4 or 3; a difficulty outside 0..2 counts as the nearest of them.
    int GetStarCount() const;
    CareerRecord& GetCareer() { return *career_; }
    // Whether the current player owns the upgrade (false without the game's settings).
    static bool OwnsUpgrade(const TString& key);

private:
    bool ReadNextEndlessLevel();
    void ApplyEndlessElement(const TString& name, TXmlNode& element, bool& stationsChanged);
    void ShowEndlessPopup();

    void ShowDisplays();
    void ReadBackgroundAgain();

    CFloorBuilder& builder_;
    LevelDefinition def_;
    FloorObjects floor_;
    LevelItemLists itemLists_;
    CareerRecord ownCareer_ = CareerRecord::Fresh();
    CareerRecord* career_ = &ownCareer_;
    int gameMode_ = 0;
    int levelIndex_ = 0;
    int difficulty_ = 0;
    bool endToComic_ = false;
    int comicCode_ = 0;
    int tips_ = 0;
    int money_ = 0;
    bool goalReached_ = false;
    bool expertReached_ = false;
    bool dayEnded_ = false;
    bool growthEnded_ = false;
    // Last: scripts lose the level's function before anything else of it goes.
    TLuaBindingSet bindings_;
};

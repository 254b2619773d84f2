// The autopilot: a player who plays the shipped game through by mouse and key, as the event pump
// sends them. It reads the floor and the screens to decide, but acts only with clicks and drags at
// points where they reach their target (a check that nothing else lies there comes first). It
// walks the menu, the map, the comics, the intros and the first day's lessons, plays every story
// day of the shops it is given, buys on the upgrade screens what its tips pay for, and plays the
// endless difficulties it is given to their last star. It may be given a pace (a slower player's)
// and more than one try at each story day. Each day (each try) leaves a row; a day that does not
// end, a story day lost by a pilot given one try, a click that would reach another object, a
// missing label or a fault line in the log is a failure.
//
// This file leads through the screens around the days and keeps the table (DayTable.h). On the
// floor, FloorPlan.h decides the next move from a reading of the floor (FloorReading.h) and
// FloorHands.h carries it out by mouse.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DayTable.h"
#include "FloorHands.h"
#include "FloorPlan.h"
#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/CUpgradeState.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/MetricsCounters.h"

namespace autopilot {

using story_round::kComic;
using story_round::kIntro;
using story_round::kMap;
using story_round::kMenu;
using story_round::kNote;
using story_round::kPlay;
using story_round::kQuitQuestion;
using story_round::kResults;
using story_round::kUpgradePopup;
using story_round::kUpgrades;
// The menu's question of the endless difficulty (a menu without it starts the easiest).
inline constexpr const char* kEndlessDifficulty = "endlessmode";
// The floor steps every 16 ms: one wait per step while a day is played.
inline constexpr uint32_t kStepMs = 16;
// A story day ends by its clock and the last customers leaving: one still open this long did
// not end.
inline constexpr uint32_t kLongestStoryDayMs = 600'000;
// The cheapest upgrade: with fewer tips the endless upgrade screen is not worth a visit.
inline constexpr int kCheapestUpgrade = 100;
// An endless day is served this long, then left to itself until its last star is gone.
inline constexpr uint32_t kEndlessServingMs = 300'000;
inline constexpr uint32_t kLongestEndlessDayMs = 1'200'000;

// The upgrades the autopilot buys first: what makes serving quicker, then what earns more, then
// the looks of the shop.
inline const std::vector<std::string>& PurchaseOrder() {
    static const std::vector<std::string> order = {"2.0", "1.0", "4.0", "13.0", "1.1", "2.1", "3.0", "4.1",
                                                   "9.0", "3.1", "13.1", "9.1", "5.0", "6.0", "7.0", "12.0",
                                                   "10.0", "11.0", "10.1", "11.1"};
    return order;
}

class Autopilot {
public:
    Autopilot(GameRun& run, GameDriver& game) : run_(run), game_(game) {}

    // The story from the first day to the last day of the shop (1 to 5), then the endless
    // difficulties (1 to 3) in order.
    void Plan(int lastShop, std::vector<int> endlessModes) {
        lastShop_ = lastShop;
        endlessModes_ = std::move(endlessModes);
        storyDone_ = lastShop_ == 0;
    }
    // Only the first day: served, or its lessons walked and then nobody served, or its lessons
    // skipped and nobody served, or its lessons skipped and served until the goal is reached, then
    // left alone. A lost day is tried again once, by the results' button.
    enum class FirstDay { kServe, kLessonsThenIdle, kSkipLessons, kServeToTheGoal };
    void PlayFirstDayOnly(FirstDay how) {
        lastShop_ = 1;
        storyDone_ = false;
        firstDayOnly_ = true;
        firstDay_ = how;
        tries_ = 2;
    }

    // A slower player: once a move on the floor can be made, she takes this long to see it and
    // reach for it, then looks at the floor again and makes the first move she can then. Every
    // click on the floor, drag, lesson button and tip pays it. 0 (the default): at once.
    void Pace(uint32_t reactionMs) { reactionMs_ = reactionMs; }
    // A lost story day is tried again by the results' button until it was tried this often (once
    // by default); a day lost on its last try ends the run there.
    void TryEachDay(int tries) { tries_ = tries; }

    // Once a day's goal is reached, its payments come two in a row where they can: a checkout
    // with a chain bonus.
    void PayInPairsPastTheGoal() { payInPairs_ = true; }

    // Ends the plan once that screen is up and drawn.
    void StopAt(std::string screen) { stopAt_ = std::move(screen); }
    // Ends the plan once that story day (both counted from 1) is won.
    void StopAfterDay(int shop, int day) {
        stopAfter_ = "shop " + std::to_string(shop) + " day " + std::to_string(day);
    }

    // Called at every wait of the run: true once the plan is played or a failure ended it.
    bool Tick() {
        if (finished_) return true;
        const std::string top = GameRun::TopName();
        if (top != top_) {
            top_ = top;
            since_ = run_.Now();
            OnNewScreen();
        }
        if (!failure_.empty() || (!stopAt_.empty() && game_.Settled(stopAt_))) return Finish();
        if (top == kPlay) {
            PlayTheFloor();
        } else if (game_.Settled(top)) {
            ActOnScreen(top);
        }
        if (!failure_.empty()) return Finish();
        return finished_;
    }

    const std::vector<DayRow>& Rows() const { return rows_; }
    const std::string& Failure() const { return failure_; }
    // The story days that ended by their clock running out.
    int DaysEndedByTheClock() const { return endedByClock_; }
    // Purchases over an endless day that took effect at once.
    const std::vector<std::string>& EndlessPurchasesSeen() const { return endlessPurchasesSeen_; }

private:
    // --- the screens around the days ---

    void OnNewScreen() {
        hands_.Forget();
        reactingUntil_ = 0;
        if (top_ == kPlay) {
            TWindowManager::GetInstance()->SetDrawingSuspended(true);
            run_.millisecondsPerWait = kStepMs;
        } else {
            TWindowManager::GetInstance()->SetDrawingSuspended(false);
            run_.millisecondsPerWait = GameRun::kMillisecondsPerWait;
        }
        if (top_ == kResults) resultsSeen_ = false;
    }

    void Click(const std::string& name) {
        if (!run_.Click(name.c_str())) failure_ = "no \"" + name + "\" to click on " + top_;
        since_ = run_.Now();
    }
    // After a click a screen waits for its answer before acting again.
    bool Waited(uint32_t ms) const { return run_.Now() - since_ >= ms; }

    void ActOnScreen(const std::string& top) {
        if (!Waited(GameDriver::kSettleTime)) return;
        if (top == kMenu) {
            if (!storyDone_) return Click("story");
            if (nextEndless_ < endlessModes_.size()) return Click("endless");
            finished_ = true;
        } else if (top == kEndlessDifficulty) {
            static const char* const kDifficulties[] = {"easy", "medium", "hard"};
            Click(kDifficulties[endlessModes_[nextEndless_] - 1]);
        } else if (top == kMap) {
            if (!storyDone_) return Click("play");
            const CGameSettings* settings = CGameSettings::GetInstance();
            if (settings && settings->GetCurrentGameMode() == CGameSettings::kStoryMode) return Click("back");
            if (endlessRunning_) {
                // Back from an endless day's results: the next difficulty starts from the menu.
                endlessRunning_ = false;
                ++nextEndless_;
                return Click("back");
            }
            if (settings && settings->GetCurrentGameMode() != endlessModes_[nextEndless_]) {
                failure_ = "the menu offers no endless difficulty " + std::to_string(endlessModes_[nextEndless_]);
                return;
            }
            if (GameDriver::Shown("shop1Button") && !shopChosen_) {
                shopChosen_ = true;
                return Click("shop1Button");
            }
            shopChosen_ = false;
            endlessRunning_ = true;
            return Click("endless_play");
        } else if (top == kComic) {
            Click("comic_next");
        } else if (top == kIntro) {
            Click("start");
        } else if (top == kNote) {
            Click("ok");
        } else if (top == kResults) {
            Results();
        } else if (top == kUpgrades) {
            Upgrades();
        } else if (top == kUpgradePopup) {
            Click(popupBuy_ ? "buy" : "close");
            popupBuy_ = false;
        }
    }

    void Results() {
        const bool story = !GameDriver::Shown("endlessmodeOkButton");
        if (!GameDriver::Shown("successButton") && !GameDriver::Shown("storymodeMapButton") &&
            !GameDriver::Shown("endlessmodeOkButton"))
            return;  // still counting up
        if (!resultsSeen_) {
            resultsSeen_ = true;
            RecordDay();
        }
        if (GameDriver::Shown("successButton")) {
            lostTries_ = 0;
            if (!rows_.empty() && rows_.back().day == stopAfter_) {
                finished_ = true;
                return;
            }
            return Click("successButton");
        }
        if (story) {
            if (++lostTries_ < tries_) return Click("storymodeRestartButton");
            // A pilot with one try wins every day; a player out of tries stops here.
            if (tries_ == 1) {
                failure_ = "story day " + rows_.back().day + " lost";
            } else {
                finished_ = true;
            }
            return;
        }
        Click("endlessmodeOkButton");
    }

    void RecordDay() {
        CPlayState* play = tour::Play();
        const auto metrics = CMetrics::GetInstance();
        if (!play || !metrics) {
            failure_ = "the results came without a day behind them";
            return;
        }
        const CLevel& level = *play->GetLevel();
        DayRow row;
        const CareerRecord& career = CGameSettings::GetInstance()->GetCareer();
        if (level.IsEndless()) {
            row.day = "endless " + std::to_string(level.GetGameMode());
        } else {
            row.day = "shop " + std::to_string(career.currentShop + 1) + " day " + std::to_string(career.currentLevel + 1);
        }
        const int customers = metrics->GetCounter(kMetricsCustomers);
        row.walkedOut = metrics->GetCounter(kMetricsCustomersWalkedOut);
        row.served = customers - row.walkedOut;
        row.money = level.GetMoney();
        row.goal = level.GetGoal();
        row.expert = !level.IsEndless() && level.MakeDayResult().expertReached;
        // The results offer the next day only for a won one; the floor's goal flag stays set after
        // later walk-outs took the money below the goal.
        row.won = level.IsEndless() || GameDriver::Shown("successButton");
        row.tips = level.GetTips() - tipsAtStart_;
        row.attempt = level.IsEndless() ? 1 : lostTries_ + 1;
        if (level.IsEndless()) row.bought = std::move(boughtOverTheDay_);
        boughtOverTheDay_.clear();
        rows_.push_back(row);
        const CClockObject* clock = CClockObject::GetInstance();
        if (!level.IsEndless() && clock && clock->wantedState == CClockObject::kEnded) ++endedByClock_;
        const bool lastStoryDay = !level.IsEndless() && career.currentShop + 1 == lastShop_ && career.currentLevel == 9;
        if (lastStoryDay && row.won) storyDone_ = true;
        if (std::getenv("AUTOPILOT_TRACE")) std::fprintf(stderr, "%s", TableOf({row}).c_str());
    }

    // Buys the next upgrade of the purchase order that is shown, once the tips pay for it, by its
    // button and the pop-up's; Done when the tips do not reach it.
    void Upgrades() {
        CGameSettings* settings = CGameSettings::GetInstance();
        const CUpgradeState* screen = CUpgradeState::Cast(GameDriver::Find("UpgradeState"));
        if (!settings || !screen) {
            failure_ = "the upgrade screen has no catalogue to read";
            return;
        }
        for (const std::string& key : PurchaseOrder()) {
            const UpgradeRecord* record = screen->GetCatalogue().Find(key.c_str());
            if (!record || !record->active || !GameDriver::Shown(key.c_str())) continue;
            // The next upgrade in the order is saved for.
            if (record->value > settings->GetModeMoney()) break;
            // Bought after a story day, or during an endless one (whose row comes at its end).
            std::string& bought = settings->GetCurrentGameMode() == CGameSettings::kStoryMode && !rows_.empty()
                                      ? rows_.back().bought
                                      : boughtOverTheDay_;
            bought += (bought.empty() ? "" : ", ") + key;
            if (settings->GetCurrentGameMode() != CGameSettings::kStoryMode) endlessBought_.push_back(key);
            popupBuy_ = true;
            return Click(key.c_str());
        }
        Click(settings->GetCurrentGameMode() == CGameSettings::kStoryMode ? "doneButton" : "endless_doneButton");
    }

    bool Finish() {
        finished_ = true;
        TWindowManager::GetInstance()->SetDrawingSuspended(false);
        run_.millisecondsPerWait = GameRun::kMillisecondsPerWait;
        return true;
    }

    // --- the floor ---

    void PlayTheFloor() {
        CPlayState* play = tour::Play();
        if (!play || !play->GetLevel()) return;
        CLevel& level = *play->GetLevel();
        // A new day's floor clock starts again (a new day may take the last one's memory).
        if (play->GetFloorTime() < lastFloorTime_ || lastFloorTime_ == 0) {
            dayStart_ = run_.Now();
            tipsAtStart_ = level.GetTips();
            servingEndsAt_ = dayStart_ + kEndlessServingMs;
            hands_.NewDay();
            reactingUntil_ = 0;
        }
        lastFloorTime_ = std::max<uint32_t>(play->GetFloorTime(), 1);
        if (run_.Now() - since_ < 200) return;
        const uint32_t dayTime = run_.Now() - dayStart_;
        if (dayTime > (level.IsEndless() ? kLongestEndlessDayMs : kLongestStoryDayMs) && !level.HasDayEnded()) {
            failure_ = "the day did not end: " + std::to_string(dayTime / 1000) + " s on the floor";
            return;
        }
        if (play->paused || level.HasDayEnded()) return;
        if (level.IsEndless()) CheckEndlessPurchases();
        if (!hands_.Ready() || Reacting()) return;
        const bool lessons = tour::Tutorial() && GameDriver::Shown("tutorial_dialog");
        if (lessons && (firstDay_ == FirstDay::kSkipLessons || firstDay_ == FirstDay::kServeToTheGoal)) {
            if (ReactionStarts(true)) return;
            hands_.WaitFor(300);
            Click("tutorial_skip");
            return;
        }
        if (firstDayOnly_ && !lessons) {
            if (firstDay_ == FirstDay::kLessonsThenIdle || firstDay_ == FirstDay::kSkipLessons) return;
            if (firstDay_ == FirstDay::kServeToTheGoal && level.IsGoalReached()) return;
        }
        if (level.IsEndless()) {
            if (run_.Now() > servingEndsAt_) return;  // left to itself until the last star
            if (BuyOverTheDay()) return;
        }
        if (!play->GetPlayer()) return;
        FloorPlan plan(*play, payInPairs_ && level.IsGoalReached());
        const std::vector<FloorMove> moves = play->GetPlayer()->IsIdle() ? plan.Moves() : plan.WhileWalking();
        if (ReactionStarts(hands_.CanDoOne(moves))) return;
        hands_.DoFirst(moves);
    }

    // The player's reaction to a move she could make is under way.
    bool Reacting() const { return reactingUntil_ != 0 && run_.Now() < reactingUntil_; }
    // With a pace, a move waits: once one can be made her reaction starts, and once it is over she
    // makes the first move she can (if one still can be made), and the next one waits again.
    bool ReactionStarts(bool canMove) {
        if (reactionMs_ == 0) return false;
        if (reactingUntil_ != 0) {
            reactingUntil_ = 0;
            return false;
        }
        if (canMove) reactingUntil_ = run_.Now() + reactionMs_;
        return true;
    }

    // Over an endless day: the upgrade screen through the play screen's button, once a minute
    // when the tips may pay for an upgrade.
    bool BuyOverTheDay() {
        CGameSettings* settings = CGameSettings::GetInstance();
        CPlayer* player = tour::Play()->GetPlayer();
        if (!settings || !player || !player->IsIdle() || !GameDriver::Shown("endlessUpgradeButton") ||
            run_.Now() < nextEndlessVisit_)
            return false;
        if (settings->GetModeMoney() < kCheapestUpgrade) {
            nextEndlessVisit_ = run_.Now() + 60'000;
            return false;
        }
        if (ReactionStarts(true)) return true;
        nextEndlessVisit_ = run_.Now() + 60'000;
        Click("endlessUpgradeButton");
        return true;
    }

    // A machine's work time bought over an endless day is the day's at once: the machine reads
    // it when the upgrade screen closes.
    void CheckEndlessPurchases() {
        static const std::map<std::string, std::pair<const char*, int>> kWorkTimes = {
            {"2.0", {"Fabricator", 2500}}, {"2.1", {"Fabricator", 1000}}, {"3.0", {"Doodazzler", 1800}},
            {"3.1", {"Doodazzler", 1000}}, {"4.0", {"Patternizer", 2000}}, {"4.1", {"Patternizer", 1000}}};
        for (const std::string& key : endlessBought_) {
            const auto wanted = kWorkTimes.find(key);
            if (wanted == kWorkTimes.end()) continue;
            CMachineObject* machine = tour::Machine(wanted->second.first);
            if (!machine) continue;
            if (machine->GetWorkTime() != wanted->second.second) {
                failure_ = "upgrade " + key + " bought over an endless day: the " + wanted->second.first + " works " +
                           std::to_string(machine->GetWorkTime()) + " ms";
                return;
            }
            endlessPurchasesSeen_.push_back(key);
        }
        endlessBought_.clear();
    }

    GameRun& run_;
    GameDriver& game_;
    int lastShop_ = 0;
    std::vector<int> endlessModes_;
    size_t nextEndless_ = 0;
    bool storyDone_ = true;
    bool endlessRunning_ = false;
    bool shopChosen_ = false;
    bool firstDayOnly_ = false;
    int tries_ = 1;
    // Tries of the day being played that were lost.
    int lostTries_ = 0;
    uint32_t reactionMs_ = 0;
    // When the reaction under way is over; 0 when none is.
    uint32_t reactingUntil_ = 0;
    FirstDay firstDay_ = FirstDay::kServe;
    bool finished_ = false;
    bool resultsSeen_ = false;
    bool popupBuy_ = false;
    bool payInPairs_ = false;
    int endedByClock_ = 0;
    uint32_t nextEndlessVisit_ = 0;
    std::string stopAt_;
    std::string stopAfter_;
    std::string top_;
    uint32_t since_ = 0;
    uint32_t lastFloorTime_ = 0;
    uint32_t dayStart_ = 0;
    int tipsAtStart_ = 0;
    uint32_t servingEndsAt_ = 0;
    FloorHands hands_{run_, game_};
    std::vector<std::string> endlessBought_;
    std::string boughtOverTheDay_;
    std::vector<std::string> endlessPurchasesSeen_;
    std::vector<DayRow> rows_;
    std::string failure_;
};

// Runs the game for a player who played before, with the scenario's steps and then the quit
// question answered; the game's exit code.
inline int PlayThenQuit(GameRun& run, GameDriver& game, const char* player,
                        const std::function<void()>& seedMore = {}) {
    game.scenario.Then(
        "the quit question", [&] { return game.Settled(kQuitQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    return run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer(player);
        if (seedMore) seedMore();
        return GameMain(&platform, "");
    });
}

}  // namespace autopilot

// A day while it is played: money and tips, the day goal and the expert goal, endless growth and
// stars, pausing the stations, the upgrades bought between endless days, and the day's end.
#include <algorithm>

#include "engine/CBaseGame.h"
#include "engine/CCursorManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorServices.h"
#include "game/shopfloor/LiveTipCount.h"
#include "game/shopfloor/MetricsCounters.h"
#include "game/shopfloor/ShopFile.h"

namespace {

// Tips granted once per day on reaching the expert goal.
constexpr int kExpertTips = 15;
constexpr const char* kGoalSound = "audio/sfx/levelgoal_reached_sfx.ogg";
constexpr const char* kExpertSound = "audio/sfx/expertgoal_reached_sfx.ogg";

}  // namespace

// Adds money, checks the day goal and then the expert goal in the same call, and updates the
// scoreboard last.
void CLevel::AddMoney(int amount) {
    // Money never goes below 0: 10 plus -25 gives -15, which is raised to 0.
    money_ = std::max(0, AddClamped(money_, amount));
    CScoreBoardObject* board = floor_.scoreboard;
    // An endless day whose growth has ended keeps its last goal and grows no further.
    if (!goalReached_ && money_ >= def_.goal && !(IsEndless() && growthEnded_)) {
        // A normal day marks the goal reached and switches the scoreboard to the expert goal; an
        // endless day instead moves to its next level with a new goal.
        if (!IsEndless()) {
            // In this method only the normal-day branch sets goalReached_, so the expert check
            // below follows a reached day goal.
            goalReached_ = true;
            if (board) board->SetGoal(def_.expertGoal, true);
            ShowBigText(LookUpFloorString("goal_reached"), {400.0f, 200.0f}, floating_ink::kGoal,
                        floating_ink::kOutline);
        } else {
            // The level number is added with clamping so it cannot overflow.
            career_->currentLevel = AddClamped(career_->currentLevel, 1);
            // Replaces def_.goal, so one call moves up at most one level even when the money
            // already passes the next goal; the next AddMoney checks again.
            LoadNextEndlessLevel();
            if (board) {
                board->SetGoal(def_.goal, false);
                board->SetLevel(career_->currentLevel);
            }
        }
        PlayFloorSound(kGoalSound);
    }
    // Runs right after the goal check, so one payment can reach both: with goal 100, expert 150
    // and money 90, adding 70 reaches the goal and then the expert goal, and grants the 15 tips.
    if (goalReached_ && !expertReached_ && money_ >= def_.expertGoal) {
        expertReached_ = true;
        ShowBigText(LookUpFloorString("expert_reached"), {400.0f, 200.0f}, floating_ink::kExpert,
                    floating_ink::kOutline);
        // The tip text is the looked-up label followed directly by the tip count.
        const TString tip = TString::Format("%s%d", LookUpFloorString("tip_effect").CStr(), kExpertTips);
        ShowMediumText(tip, {400.0f, 240.0f}, floating_ink::kTips, floating_ink::kOutline);
        AddTips(kExpertTips);
        PlayFloorSound(kExpertSound);
    }
    // Always shows the new money, even when neither goal changed.
    if (board) board->SetMoney(money_);
}

void CLevel::AddTips(int amount) {
    tips_ = AddClamped(tips_, amount);
    if (floor_.scoreboard) floor_.scoreboard->SetTips(tips_);
    // On an endless day tips also add up in the career's total, which CheckEndlessUpgrades reads
    // back into tips_.
    if (IsEndless()) career_->endlessTips = AddClamped(career_->endlessTips, amount);
}

// Judges the result by money against the current goals rather than by the reached flags.
DayResult CLevel::MakeDayResult() const {
    DayResult result;
    result.goalReached = money_ >= def_.goal ? 1 : 0;
    result.expertReached = money_ >= def_.expertGoal ? 1 : 0;
    result.money = money_;
    result.tips = tips_;
    result.difficulty = difficulty_;
    result.goal = def_.goal;
    return result;
}

void CLevel::EndDay() {
    // A star lost after the last one or a debug key after the clock would open the next screen
    // a second time over the first.
    if (dayEnded_) {
        DebugLog("Level: the day has ended already; the request to end it again is ignored");
        return;
    }
    // Set before any window opens, so a second call during the hand-over returns at the check
    // above.
    dayEnded_ = true;
    const DayResult result = MakeDayResult();
    if (const auto metrics = CMetrics::GetInstance()) {
        // Those the closing shop sends away unserved walk out with the day: an endless day ends with
        // its last star while customers still wait, and none of them was served.
        metrics->AddToCounter(kMetricsCustomersWalkedOut, builder_.CountUnservedCustomers(*this));
        // Outcome 0 means the goal was reached and 1 that it was missed.
        metrics->SetCounter(kMetricsLevelOutcome, goalReached_ ? 0 : 1);
        metrics->SetCounter(kMetricsExpertReached, expertReached_ ? 1 : 0);
        metrics->SetCounter(kMetricsMoney, money_);
    }
    // A day ending in a comic replaces the play window with the comic screen, passing comicCode_
    // plus 2, and skips both the pause and the results screen.
    if (endToComic_) {
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Velox::CBaseGame::OpenModalWindow("scripts/comicstate.lua", static_cast<uint32_t>(AddClamped(comicCode_, 2)),
                                          {});
        return;
    }
    if (CPlayState* play = CPlayState::GetInstance()) {
        // The floor is paused and its buttons hidden before the results screen opens over it.
        play->SetPauseState(true, true);
        play->SetButtonsHidden(true);
    }
    // The result is handed over with its fixed hand-over size.
    Velox::CBaseGame::OpenModalWindow("scripts/resultsstate.lua", DayResult::kHandOverSize, result);
}

void CLevel::EndDayIfComic() {
    if (endToComic_) EndDay();
}

// The floor is idle only when no dock holds a customer, the queue is empty, nothing is being
// dragged, the player is idle and no tip lies on the floor.
bool CLevel::IsFloorIdle() const {
    if (builder_.AnyDockHoldsCustomer(*this)) return false;
    if (!builder_.IsQueueEmpty(*this)) return false;
    const CCursorManager* cursor = CCursorManager::GetInstance();
    if (cursor != nullptr && cursor->GetDragged() != nullptr) return false;
    if (!builder_.IsPlayerIdle(*this)) return false;
    return GetLiveTipCount() == 0;
}

void CLevel::PauseMachines(bool pause) { builder_.PauseStations(*this, pause); }

void CLevel::StopCustomerSpawning() { builder_.StopCustomerSpawning(*this); }

// Stars exist only on endless days; on a normal day losing one does nothing.
void CLevel::LoseStar() {
    if (!IsEndless()) return;
    if (!floor_.stars.empty()) {
        // The last star in the list, the rightmost, goes first.
        Velox::CObject* star = floor_.stars.back();
        floor_.stars.pop_back();
        if (CPlayState* play = CPlayState::GetInstance()) play->objects->RemoveObject(star);
    }
    // Also reached when no star was left before the call; the day-ended guard in EndDay absorbs
    // that repeat.
    if (floor_.stars.empty()) EndDay();
}

// Prepares an endless day after upgrades were bought: music, the carried-over tips, a fresh
// background and then the upgrades themselves.
void CLevel::CheckEndlessUpgrades() {
    Velox::CBaseGame::PlayMusic(def_.musicName);
    // Tips come from the career total, so those earned on earlier endless days carry over.
    tips_ = career_->endlessTips;
    if (floor_.scoreboard) floor_.scoreboard->SetTips(tips_);
    // The background is read again because it depends on which upgrades are owned.
    ReadBackgroundAgain();
    // The screen rebuilds its background only when this level is the one it plays.
    if (CPlayState* play = CPlayState::GetInstance(); play && play->GetLevel() == this) play->BuildBackground();
    builder_.ApplyUpgrades(*this);
}

void CLevel::ReadBackgroundAgain() {
    const TString fileName = ShopFileName(IsEndless(), career_->currentShop);
    // A missing shop file leaves the current background definition as it is.
    if (!FileExists(fileName)) return;
    TXmlNode document;
    document.Load(fileName.CStr());
    // Only the "background" element is read again; the rest of def_ stays as it is.
    if (TXmlNode* shop = document.FindChild("shop")) ReadBackground(shop->FindChild("background"), &CLevel::OwnsUpgrade, def_);
}

/*
 * Drives a populated day through play: money and the goal and expert thresholds, endless growth,
 * the idle check, losing stars and pausing. Each test gets shop files written and a CMetrics whose
 * clock always returns zero; TearDown releases it. The fixture's Day helper makes FloorSettings in
 * the chosen mode, builds the level on a FloorWithStates floor, then loads and populates it.
 * FloorOutputRecorder turns shown texts and played sounds into strings the tests compare.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCursorManager.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/LiveTipCount.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/DayTestSupport.h"

namespace {

class LevelRunningTest : public LevelTest {
protected:
    void SetUp() override {
        WriteFixtureShops();
        CMetrics::Create([] { return std::int64_t(0); });
    }
    void TearDown() override { CMetrics::Release(); }

    // A day of the fixture shop, loaded and populated.
    std::unique_ptr<CLevel> Day(int mode, int levelIndex, int difficulty = 0) {
        // New settings replace any earlier ones before the level is made, so each Day call runs in
        // its own mode.
        settings = std::make_unique<FloorSettings>(mode);
        // The level is built on the fixture's floor, whose flags (dockBusy, queueEmpty,
        // playerIdle) and pause log the tests set and read directly.
        auto level = std::make_unique<CLevel>(&floor);
        level->Load(LevelTest::Day(0, levelIndex, difficulty));
        level->Populate();
        return level;
    }

    FloorWithStates floor;
    std::unique_ptr<FloorSettings> settings;
};

TEST_F(LevelRunningTest, ReachingBothGoalsInOnePaymentShowsAndSoundsBothAndPaysTheExpertTip) {
    auto level = Day(CGameSettings::kStoryMode, 0);
    FloorOutputRecorder output;
    const int tipsBefore = level->GetTips();
    // 160 passes both the goal and the expert goal at once. Both texts show at 400,200, the expert
    // tip of 15 shows at 400,240, and each goal's sound plays after its text.
    level->AddMoney(160);
    EXPECT_EQ(output.events, (std::vector<std::string>{
                                 "text goal_reached 50 at 400,200",
                                 "sound audio/sfx/levelgoal_reached_sfx.ogg",
                                 "text expert_reached 50 at 400,200",
                                 "text tip_effect15 32 at 400,240",
                                 "sound audio/sfx/expertgoal_reached_sfx.ogg",
                             }));
    EXPECT_EQ(level->GetTips() - tipsBefore, 15);
    EXPECT_TRUE(level->IsGoalReached());
    EXPECT_TRUE(level->IsExpertReached());
    output.events.clear();
    // Later payments reach no new threshold, so nothing more is shown or played.
    level->AddMoney(500);
    EXPECT_TRUE(output.events.empty()) << "each goal is reached once a day";
}

TEST_F(LevelRunningTest, MoneyNeverFallsBelowZeroNorWrapsAndReachedGoalsStay) {
    auto level = Day(CGameSettings::kStoryMode, 0);
    FloorOutputRecorder output;
    struct Step {
        int amount;
        int money;
    };
    // Traced: 90 gives 90. -200 would give -110, held at 0. 120 gives 120, and -100 gives 20. 20
    // plus INT_MAX saturates at INT_MAX and stays there on the second INT_MAX. INT_MIN then floors
    // it at 0.
    const Step steps[] = {{90, 90}, {-200, 0}, {120, 120}, {-100, 20}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX},
                          {INT_MIN, 0}};
    for (const Step& step : steps) {
        level->AddMoney(step.amount);
        EXPECT_EQ(level->GetMoney(), step.money) << "after " << step.amount;
    }
    EXPECT_TRUE(level->IsGoalReached()) << "losing money does not take a reached goal back";
}

TEST_F(LevelRunningTest, AnEndlessDayGrowsWhenItsGoalIsReached) {
    // Mode 1 is an endless day. Reaching its goal of 100 moves the career's level counter up by
    // one and raises the goal by the next level's increment. It plays only the goal sound, with no
    // text.
    auto level = Day(1, 0);
    FloorOutputRecorder output;
    CareerRecord& career = FloorSettings::Get().GetCareer();
    const int counterBefore = career.currentLevel;
    level->AddMoney(100);
    EXPECT_EQ(career.currentLevel, counterBefore + 1);
    EXPECT_EQ(level->GetGoal(), 150) << "100 and the next level's increment of 50";
    EXPECT_FALSE(level->IsGoalReached()) << "endless goals are never kept as reached";
    EXPECT_EQ(output.events, (std::vector<std::string>{"sound audio/sfx/levelgoal_reached_sfx.ogg"}));
    level->AddTips(7);
    EXPECT_EQ(career.endlessTips, 7) << "endless tips add to the career's total";
}

TEST_F(LevelRunningTest, TheFloorIsIdleOnlyWhenNothingIsLeftOnIt) {
    auto level = Day(CGameSettings::kStoryMode, 0);
    ASSERT_TRUE(level->IsFloorIdle());
    Velox::CObject dragged;
    CCursorManager cursor;
    struct Case {
        const char* busy;
        std::function<void()> make;
        std::function<void()> undo;
    };
    // Each case adds one source of activity and checks the floor is busy, then removes it and
    // checks the floor is idle again. This shows each condition alone blocks idleness.
    const Case cases[] = {
        {"a customer at a dock", [&] { floor.dockBusy = true; }, [&] { floor.dockBusy = false; }},
        {"a customer in the queue", [&] { floor.queueEmpty = false; }, [&] { floor.queueEmpty = true; }},
        {"something dragged", [&] { cursor.BeginDrag(&dragged, 3); }, [&] { cursor.EndDrag(); }},
        {"the player at work", [&] { floor.playerIdle = false; }, [&] { floor.playerIdle = true; }},
        {"a fashion tip on the floor", [] { CountTipIn(); }, [] { CountTipOut(); }},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_FALSE(level->IsFloorIdle()) << c.busy;
        c.undo();
        EXPECT_TRUE(level->IsFloorIdle()) << c.busy;
    }
}

TEST_F(LevelRunningTest, TheThirdLostStarEndsAnEndlessDayAtDifficultyTwo) {
    // Mode 2 at difficulty 2 gives three stars. Each LoseStar removes one, and the day ends only
    // when none are left.
    auto level = Day(2, 0, 2);
    ASSERT_EQ(level->GetFloor().stars.size(), 3u);
    level->LoseStar();
    level->LoseStar();
    EXPECT_FALSE(level->HasDayEnded());
    EXPECT_EQ(level->GetFloor().stars.size(), 1u);
    level->LoseStar();
    EXPECT_TRUE(level->HasDayEnded());
}

TEST_F(LevelRunningTest, StoryDaysKeepTheirStars) {
    // In story mode losing a star does not end the day.
    auto level = Day(CGameSettings::kStoryMode, 0);
    level->LoseStar();
    EXPECT_FALSE(level->HasDayEnded());
}

TEST_F(LevelRunningTest, PausingTheDayPausesAndResumesTheStations) {
    auto level = Day(CGameSettings::kStoryMode, 0);
    // Each pause state reaches the floor, in the order given.
    level->PauseMachines(true);
    level->PauseMachines(false);
    EXPECT_EQ(floor.pauses, (std::vector<bool>{true, false}));
}

}  // namespace

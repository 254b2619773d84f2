// The end of a day on the play screen: the result goes to the results screen over the paused day,
// or the day closes into the comic screen; a day ends once.
#include <gtest/gtest.h>

#include "game/shell/CMetrics.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/DayTestSupport.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

class DayEndTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // The end of the day writes outcome, expert and money counters, so metrics are created
        // here and released before the play screen goes.
        CMetrics::Create([] { return std::int64_t(0); });
    }
    void TearDown() override {
        CMetrics::Release();
        PlayScreenTest::TearDown();
    }
};

TEST_F(DayEndTest, TheResultGoesToTheResultsScreenOverThePausedDayOnce) {
    FloorOutputRecorder output;
    CPlayState* play = Open(0, 0);
    CLevel& level = *play->GetLevel();
    // 120 against a goal of 100 makes goalReached 1.
    level.AddMoney(120);
    level.AddTips(3);
    // Counted before the end so that only the results screen is added.
    const size_t modals = manager->GetModals().size();
    level.EndDay();
    EXPECT_EQ(manager->GetModals().size(), modals + 1) << "the results screen opens on top";
    EXPECT_TRUE(play->paused);
    EXPECT_EQ(CPlayState::GetInstance(), play) << "the day stays below the results";
    // The results screen's hand-over block is taken and left empty; the second EndDay below finds
    // it at size 0.
    Velox::CHandOverBlock block = Velox::CBaseGame::TakeInitParameter();
    EXPECT_EQ(block.size, 24u);
    const DayResult* result = block.Get<DayResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->goalReached, 1);
    EXPECT_EQ(result->expertReached, 0);
    EXPECT_EQ(result->money, 120);
    // Tips are compared with what the level reports, not the 3 added.
    EXPECT_EQ(result->tips, level.GetTips());
    EXPECT_EQ(result->reserved, 0);
    EXPECT_EQ(result->goal, 100);
    const auto metrics = CMetrics::GetInstance();
    EXPECT_EQ(metrics->GetCounter(kMetricsLevelOutcome), 0);
    EXPECT_EQ(metrics->GetCounter(kMetricsExpertReached), 0);
    EXPECT_EQ(metrics->GetCounter(kMetricsMoney), 120);

    // A second end opens nothing and hands nothing over; it only logs.
    level.EndDay();
    EXPECT_EQ(manager->GetModals().size(), modals + 1) << "nothing is opened a second time";
    EXPECT_EQ(Velox::CBaseGame::TakeInitParameter().size, 0u);
    EXPECT_TRUE(log.Has("Level: the day has ended already; the request to end it again is ignored"));
}

TEST_F(DayEndTest, TheThirdLostStarOfAnEndlessDayOpensTheResults) {
    CPlayState* play = Open(0, 0, 2, 2);
    CLevel& level = *play->GetLevel();
    // Counted before the stars are lost: each lost star takes one object off the floor.
    const int objects = play->objects->GetCount();
    level.LoseStar();
    level.LoseStar();
    EXPECT_EQ(play->objects->GetCount(), objects - 2) << "lost stars leave the floor";
    EXPECT_FALSE(level.HasDayEnded());
    // The third lost star ends the endless day, handing over a full results block.
    level.LoseStar();
    EXPECT_EQ(Velox::CBaseGame::TakeInitParameter().size, DayResult::kHandOverSize);
}

// The results lie over the ended day: none of the floor's buttons shows beside or under them, not
// even when a drag that outlived the day ends.
TEST_F(DayEndTest, TheFloorsButtonsGoWhenTheDayEnds) {
    CPlayState* play = Open(0, 0, 2, 2);
    const char* const buttons[] = {"pauseButton", "endlessUpgradeButton", "endlessUpgradeButton_disabled"};
    EXPECT_TRUE(Shown("pauseButton"));
    EXPECT_TRUE(Shown("endlessUpgradeButton"));
    // The disabled plate stands in for the upgrade button only while buttons are hidden.
    EXPECT_FALSE(Shown("endlessUpgradeButton_disabled")) << "its stand-in shows only in its place";
    play->SetButtonsHidden(true);
    EXPECT_FALSE(Shown("endlessUpgradeButton"));
    EXPECT_TRUE(Shown("endlessUpgradeButton_disabled")) << "the button's place keeps its plate";
    play->SetButtonsHidden(false);
    // Buttons are shown again before the end, so the end itself must hide all three.
    play->GetLevel()->EndDay();
    for (const char* name : buttons) EXPECT_FALSE(Shown(name)) << name;
    // Asking to show the buttons after the day ended, as an ending drag does, leaves every one
    // hidden.
    play->SetButtonsHidden(false);
    for (const char* name : buttons) EXPECT_FALSE(Shown(name)) << name << " after the drag ended";
}

TEST_F(DayEndTest, ADayStartedForTheComicClosesIntoItWithItsCodePlusTwo) {
    FloorSettings::Get().SetCurrentGameMode(CGameSettings::kStoryMode);
    PlayStateParams params;
    params.endToComic = 1;
    params.comicCode = 3;
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
    CPlayState* play = CPlayState::GetInstance();
    ASSERT_NE(play, nullptr);
    // With comicCode 3 the hand-over block has size 5, the code plus two, and carries no value;
    // the next Tick closes the play window.
    play->GetLevel()->EndDayIfComic();
    Velox::CHandOverBlock block = Velox::CBaseGame::TakeInitParameter();
    EXPECT_EQ(block.size, 5u);
    EXPECT_FALSE(block.value.has_value());
    Tick();
    EXPECT_EQ(CPlayState::GetInstance(), nullptr) << "the day's modal window is closed";
}

}  // namespace

// A story round with an upgrade: the first day won with the debug win key and its tally counted
// up, the upgrade screen after the comic, money from its debug money key and an upgrade bought,
// the second day lost by its clock running out with nobody served, and the map. Afterwards the
// profile, the saved hiscores and the log hold the round.
#include <gtest/gtest.h>

#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

using namespace story_round;

// The cheapest upgrade the first shop offers after its first day, and what it costs.
constexpr const char* kShoes = "1.0";
constexpr int kShoesPrice = 100;
// The upgrade screen's money key adds this much.
constexpr int kMoneyKeyAmount = 100;
// The second day of the first shop: its clock and its goal.
constexpr uint32_t kSecondDayMs = 160'000;

std::string MoneyShown() { return GameDriver::TextOf("tips"); }

// On the upgrade screen after the note: no money from a day won by the key alone, so the money
// key twice, the shoes bought in their pop-up, and Done.
void BuyShoes(GameRun& run, GameDriver& game, StoryRoundSteps& steps) {
    const std::string twice = "Tips: " + std::to_string(2 * kMoneyKeyAmount) + "<";
    game.scenario
        .Then(
            "the upgrade screen", [&] { return game.Settled(kUpgrades); },
            [&] {
                game.TakeShot();
                EXPECT_NE(MoneyShown().find("Tips: 0<"), std::string::npos) << MoneyShown();
                EXPECT_TRUE(Shown(kShoes));
                steps.PressKey(kMoneyKey);
                steps.PressKey(kMoneyKey);
            })
        .Then(
            "the money key pressed twice", [twice] { return MoneyShown().find(twice) != std::string::npos; },
            [&] { EXPECT_TRUE(run.Click(kShoes)); })
        .Then(
            "the shoes' pop-up", [&] { return game.Settled(kUpgradePopup); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("upgrade_popup_cost"), "Price: " + std::to_string(kShoesPrice) + " tips");
                EXPECT_TRUE(run.Click("buy"));
            })
        .Then(
            "the shoes bought", [&] { return game.Settled(kUpgrades); },
            [&] {
                game.TakeShot();
                EXPECT_FALSE(Shown(kShoes)) << "an owned upgrade is not offered again";
                const std::string left = "Tips: " + std::to_string(2 * kMoneyKeyAmount - kShoesPrice) + "<";
                EXPECT_NE(MoneyShown().find(left), std::string::npos) << MoneyShown();
                EXPECT_TRUE(run.Click("doneButton"));
            });
}

// The second day left alone until its clock runs out, with nobody served.
void DayLostByItsClock(StoryRoundSteps& steps) {
    steps.DayLeftUnserved("the second day", [] {
        const CPlayState* play = CPlayState::GetInstance();
        ASSERT_NE(play, nullptr);
        EXPECT_GE(play->GetFloorTime(), kSecondDayMs) << "the day ended by its clock";
        EXPECT_EQ(play->GetLevel()->GetMoney(), 0);
        const auto metrics = CMetrics::GetInstance();
        ASSERT_NE(metrics, nullptr);
        EXPECT_GT(metrics->GetCounter(kMetricsCustomers), 0) << "customers came";
        EXPECT_EQ(metrics->GetCounter(kMetricsCustomersWalkedOut), metrics->GetCounter(kMetricsCustomers))
            << "every one of them walked out";
    });
}

TEST(UpgradeRound, FirstDayWonUpgradeBoughtSecondDayLostByTheClockAndTheMap) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 300'000;
    GameDriver game(run);
    StoryRoundSteps steps(run, game);
    steps.WithDebugKeys();
    steps.IntoFirstDay();
    steps.DayEndedWithKey("the first day", kWinKey);
    steps.ResultsCounted(true, "successButton");
    steps.UpgradeScreenWithNote();
    BuyShoes(run, game, steps);
    steps.IntroClosed("the second day's intro", "intro_1_2_marlo", kSecondGoal);
    DayLostByItsClock(steps);
    steps.ResultsCounted(false, "storymodeMapButton");
    steps.MapToMenuAndQuit();

    std::optional<CareerRecord> career;
    SavedHiscores hiscores;
    std::string firstScore, firstState, secondScore, secondState, hiStore, hiLevel, shoes;
    const int code = run.Run([&](TPlatform& platform) {
        SeedOnePlayer("Ada");
        const int result = GameMain(&platform, "");
        career = StoredCareer(0);
        hiscores = StoredHiscores();
        firstScore = GameDriver::Stored("Level_Score_0_0", 0);
        firstState = GameDriver::Stored("Level_Score_0_0_state", 0);
        secondScore = GameDriver::Stored("Level_Score_0_1", 0);
        secondState = GameDriver::Stored("Level_Score_0_1_state", 0);
        hiStore = GameDriver::Stored("Hi_Store", 0);
        hiLevel = GameDriver::Stored("Hi_Level", 0);
        shoes = GameDriver::Stored("Upgrade_0_0_1.0", 0);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, kMap, kComic, kIntro, kPlay, kResults, kComic,
                                                      kUpgrades, kNote, kUpgrades, kUpgradePopup, kUpgrades, kComic, kIntro,
                                                      kPlay, kResults, kMap, kMenu, kQuitQuestion, kMenu}));
    game.ExpectShotsDistinct();

    // The first day passed with its goal exactly, the second missed with nothing earned.
    EXPECT_EQ(firstScore, std::to_string(kFirstGoal));
    EXPECT_EQ(firstState, "1");
    EXPECT_EQ(secondScore, "<none>") << "nothing earned is no score";
    EXPECT_EQ(secondState, "0");
    EXPECT_EQ(hiStore, "0");
    EXPECT_EQ(hiLevel, "1") << "the second level is the furthest open";
    EXPECT_EQ(shoes, "1");
    ASSERT_TRUE(career.has_value());
    EXPECT_EQ(career->storyScore, kFirstGoal);
    EXPECT_EQ(career->storyTips, 2 * kMoneyKeyAmount - kShoesPrice) << "the money left after the shoes";
    EXPECT_EQ(career->currentShop, 0);
    EXPECT_EQ(career->currentLevel, 1);
    EXPECT_EQ(career->unlocked[0][1 + 1], 1) << "the second level's byte";
    EXPECT_EQ(career->unlocked[0][1 + 2], 0) << "the third level stays closed";

    const auto story = hiscores.tables.find("ribbonrush_story_mode");
    ASSERT_NE(story, hiscores.tables.end());
    ASSERT_EQ(story->second.entries.size(), 1u) << "the best story score, kept once";
    EXPECT_EQ(story->second.entries[0].score, kFirstGoal);
    EXPECT_EQ(story->second.entries[0].name, TString("Ada"));

    const std::string log = run.Log();
    EXPECT_EQ(Occurrences(log, "LevelCompleteStory, "), 2u) << log;
    EXPECT_EQ(Occurrences(log, "UpgradeChosenStory, "), 1u) << log;
    EXPECT_NE(log.find("\"Comfy shoes\", 1\n"), std::string::npos) << "the upgrade and the level it was bought after";
}

}  // namespace

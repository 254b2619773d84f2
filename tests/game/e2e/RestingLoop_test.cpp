// The shipped game with every wait of the event pump as long as the pump asks, as the window
// system's wait is when no event comes: at a still screen the machine rests, and the game still
// answers the player at once and keeps the pace of its days.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "StoryRoundSteps.h"
#include "framework/core/EventPump.h"
#include "game/app/CGameMain.h"
#include "game/shopfloor/CPlayState.h"

namespace {

using namespace story_round;

constexpr uint32_t kStillStretch = 3000;
constexpr uint32_t kDayStretch = 10'000;
constexpr uint32_t kStep = Velox::CStateObject::kStepMs;

// Runs the game for a player who played before; the quit question that ends the scenario is
// answered yes.
int RunThenQuit(GameRun& run, GameDriver& game) {
    game.scenario.Then(
        "the quit question", [&] { return game.Settled(kQuitQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    return run.Run([](TPlatform& platform) {
        SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
}

TEST(RestingLoop, AStillMenuSleepsItsLongestWaitsAndAClickStillReachesIt) {
    GameRun run(kShippedGameAssets);
    run.waitAsAsked = true;
    GameDriver game(run);
    uint32_t stillSince = 0;
    std::vector<uint32_t> stillWaits;
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(kMenu); }, [&] { stillSince = run.Now(); })
        .Then(
            "the menu left still",
            [&] {
                stillWaits.push_back(run.LastWaitAsked());
                return run.Now() - stillSince >= kStillStretch;
            },
            [&] { EXPECT_TRUE(run.Click("options")); })
        .Then(
            "the options", [&] { return game.Settled("options_dialog"); }, [&] { EXPECT_TRUE(run.Click("optionsok")); })
        .Then(
            "the menu again", [&] { return game.Settled(kMenu); }, [&] { run.RequestClose(); });
    game.ExpectCleanEnd(RunThenQuit(run, game));
    // Nothing moves on the menu: no frame and no timer is due, and each pass sleeps its longest.
    EXPECT_EQ(stillWaits, std::vector<uint32_t>(stillWaits.size(), EventPump::kLongestIdleWait));
    EXPECT_LE(stillWaits.size(), kStillStretch / EventPump::kLongestIdleWait + 1);
}

// A day started from the command line: its floor clock, which the day's clock, the customers and
// every floor animation run on, moves a game step for each 16 ms that pass, and the loop never
// sleeps past a step.
TEST(RestingLoop, ADayKeepsItsPaceAndTheLoopWakesForEveryStep) {
    GameRun run(kShippedGameAssets);
    run.waitAsAsked = true;
    GameDriver game(run);
    run.extraArguments.push_back("options=shop=1&level=2");
    bool introClosed = false;
    uint32_t dayStart = 0, floorStart = 0, elapsed = 0, floorMoved = 0;
    std::vector<uint32_t> dayWaits;
    game.scenario
        .Then(
            "the day under way",
            [&] {
                if (!introClosed && game.Settled(kIntro)) introClosed = run.Click("start");
                return game.Settled(kPlay);
            },
            [&] {
                dayStart = run.Now();
                floorStart = CPlayState::GetInstance()->GetFloorTime();
            })
        .Then(
            "ten seconds of the day",
            [&] {
                dayWaits.push_back(run.LastWaitAsked());
                return run.Now() - dayStart >= kDayStretch;
            },
            [&] {
                elapsed = run.Now() - dayStart;
                floorMoved = CPlayState::GetInstance()->GetFloorTime() - floorStart;
                run.RequestClose();
            });
    game.ExpectCleanEnd(RunThenQuit(run, game));
    EXPECT_NEAR(double(floorMoved), double(elapsed), double(kStep)) << "the floor clock lost or gained steps";
    ASSERT_FALSE(dayWaits.empty());
    for (uint32_t wait : dayWaits) ASSERT_LE(wait, kStep) << "a sleep past a step";
}

}  // namespace

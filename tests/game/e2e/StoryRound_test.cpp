// A story round of the shipped game: from the menu through the map and the opening comic into the
// first day with its intro, the day played by the autopilot with the mouse and won, and its
// results counted up. A won day leads on through the upgrade screen into the next day, so the way
// back to the map is that day lost (nobody served until its clock runs out) and the map button of
// its results.
#include <gtest/gtest.h>

#include "Autopilot.h"
#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"

namespace {

using namespace story_round;

// The first day played through and the second left to its clock.
constexpr uint32_t kFirstDayPlayedSecondUnservedMs = 900'000;

TEST(StoryRound, MenuMapComicFirstDayWonResultsAndBackToTheMap) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = kFirstDayPlayedSecondUnservedMs;
    GameDriver game(run);
    StoryRoundSteps steps(run, game);
    autopilot::Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(autopilot::Autopilot::FirstDay::kServe);
    pilot.StopAt(kResults);
    steps.IntoFirstDay();
    steps.DayPlayed("the first day", [&] { return pilot.Tick(); });
    steps.ResultsCounted(true, "successButton");
    steps.UpgradeScreenWithNote();
    steps.UpgradesDone();
    steps.IntroClosed("the second day's intro", "intro_1_2_marlo", kSecondGoal);
    steps.DayLeftUnserved("the second day");
    steps.ResultsCounted(false, "storymodeMapButton");
    steps.MapToMenuAndQuit();

    const int code = run.Run([&](TPlatform& platform) {
        SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(pilot.Failure(), "");
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, kMap, kComic, kIntro, kPlay, kResults, kComic,
                                                      kUpgrades, kNote, kUpgrades, kComic, kIntro, kPlay, kResults, kMap,
                                                      kMenu, kQuitQuestion, kMenu}));
    game.ExpectShotsDistinct();
    const std::string log = run.Log();
    EXPECT_EQ(Occurrences(log, "LevelCompleteStory, "), 2u) << log;
}

}  // namespace

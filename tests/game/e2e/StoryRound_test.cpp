// A story round of the shipped game: from the menu through the map and the opening comic into the
// first day with its intro, the day won with the debug win key and its results counted up. A won
// day leads on through the upgrade screen into the next day, so the way back to the map is that
// day lost (with the debug lose key) and the map button of its results.
#include <gtest/gtest.h>

#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"

namespace {

using namespace story_round;

TEST(StoryRound, MenuMapComicFirstDayWonResultsAndBackToTheMap) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    StoryRoundSteps steps(run, game);
    steps.IntoFirstDay();
    steps.DayEndedWithKey("the first day", kWinKey);
    steps.ResultsCounted(true, "successButton");
    steps.UpgradeScreenWithNote();
    steps.UpgradesDone();
    steps.IntroClosed("the second day's intro", "intro_1_2_marlo", kSecondGoal);
    steps.DayEndedWithKey("the second day", kLoseKey);
    steps.ResultsCounted(false, "storymodeMapButton");
    steps.MapToMenuAndQuit();

    const int code = run.Run([&](TPlatform& platform) {
        SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, kMap, kComic, kIntro, kPlay, kResults, kComic,
                                                      kUpgrades, kNote, kUpgrades, kComic, kIntro, kPlay, kResults, kMap,
                                                      kMenu, kQuitQuestion, kMenu}));
    game.ExpectShotsDistinct();
    const std::string log = run.Log();
    EXPECT_EQ(Occurrences(log, "LevelCompleteStory, "), 2u) << log;
}

}  // namespace

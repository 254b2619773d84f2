// An endless day's results, the hiscores looked at in another mode, and "Start over": the next day
// is endless again, and the story upgrade the player owns stays hers.
#include <gtest/gtest.h>

#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"

namespace {

using namespace story_round;

constexpr const char* kHiscores = "HiscoreModalWindow";
// The endless play screen's debug key that takes a star; the easy mode has five.
constexpr uint32_t kStarKey = 0x63;
constexpr int kEasyStars = 5;

bool PlayingEndless() {
    const CPlayState* play = CPlayState::GetInstance();
    return GameRun::TopName() == kPlay && play && play->GetLevel() && play->GetLevel()->IsEndless();
}

TEST(ModeRoundTrip, HiscoresInAnotherModeThenStartOverKeepsTheStoryUpgrade) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 240'000;
    GameDriver game(run);
    StoryRoundSteps steps(run, game);
    steps.WithDebugKeys();
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("endless")); })
        .Then(
            "the difficulties", [&] { return game.Settled("endlessmode"); }, [&] { EXPECT_TRUE(run.Click("easy")); })
        .Then(
            "the endless map", [&] { return game.Settled(kMap); }, [&] { EXPECT_TRUE(run.Click("endless_play")); })
        .Then(
            "the intro", [&] { return game.Settled(kIntro); }, [&] { EXPECT_TRUE(run.Click("start")); })
        .Then(
            "the endless day", [&] { return game.Settled(kPlay); },
            [&] {
                for (int star = 0; star < kEasyStars; ++star) steps.PressKey(kStarKey);
            })
        .Then(
            "the results with their buttons",
            [&] { return game.Settled(kResults) && Shown("endlessmodeHiscoreButton"); },
            [&] { EXPECT_TRUE(run.Click("endlessmodeHiscoreButton")); })
        .Then(
            "the hiscores", [&] { return game.Settled(kHiscores); },
            [&] {
                EXPECT_EQ(CGameSettings::GetInstance()->GetCurrentGameMode(), 1);
                EXPECT_TRUE(run.Click("gamemodeleft"));
            })
        .Then(
            "the story table", [] { return CGameSettings::GetInstance()->GetCurrentGameMode() == 0; },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("back"));
            })
        .Then(
            "the results again", [&] { return game.Settled(kResults); },
            [&] {
                EXPECT_EQ(CGameSettings::GetInstance()->GetCurrentGameMode(), 1) << "the day's mode is back";
                EXPECT_TRUE(run.Click("endlessmodeRestartButton"));
            })
        .Then(
            "an endless day again", [&] { return PlayingEndless() && game.Settled(kPlay); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(CGameSettings::GetInstance()->GetCurrentGameMode(), 1);
                EXPECT_EQ(GameDriver::Stored("Upgrade_0_0_1.0", 0), "1");
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled(kQuitQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    std::string shoes;
    const int code = run.Run([&](TPlatform& platform) {
        SeedOnePlayer("Ada");
        {
            TPrefs prefs(true);
            prefs.SetInt("TUTORIAL_SEEN", 1, 0, false);
            prefs.SetInt("Upgrade_0_0_1.0", 1, 0, true);
        }
        const int result = GameMain(&platform, "");
        shoes = GameDriver::Stored("Upgrade_0_0_1.0", 0);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(shoes, "1");
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, "endlessmode", kMenu, kMap, kIntro, kPlay,
                                                      kResults, kHiscores, kResults, kComic, kPlay, kQuitQuestion,
                                                      kPlay}));
    game.ExpectShotsDistinct();
}

}  // namespace

// A later start of the shipped game with two players: the menu greets the last one, the player
// list switches to the other, and then deletes the first once its question is answered "yes"; the
// game ends over the menu with "yes".
#include <gtest/gtest.h>

#include "GameDriver.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"

namespace {

// Two players who played before, in a window; the first is the current one.
void SeedTwoPlayers() {
    // Player slots 0 and 1 hold Ada and Bea; the values that belong to no one player use index -1,
    // as Stored reads "curuser" back below.
    TPrefs prefs(true);
    prefs.SetString("name", "Ada", 0, true);
    prefs.SetString("name", "Bea", 1, true);
    // A current user of 0 makes Ada the player the menu greets first.
    prefs.SetInt("curuser", 0, -1, true);
    prefs.SetInt("fullscreen", 0, -1, true);
}

TEST(SecondStart, ChoosesBetweenTwoPlayersAndDeletesOne) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    const char* kMenu = "scripts/menustate.lua";
    const char* kList = "chooseplayer_dialog";
    game.scenario
        .Then(
            "the menu greets the last player", [&] { return game.Settled(kMenu); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Ada!");
                EXPECT_TRUE(run.Click("changeplayer"));
            })
        .Then(
            "the player list", [&] { return game.Settled(kList); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(GameDriver::Checked("button0"));
                // The check is awaited in a step of its own, so "chooseok" is clicked only once
                // the list shows the second player chosen.
                EXPECT_TRUE(run.Click("button1"));
            })
        .Then(
            "the second player checked", [&] { return GameDriver::Checked("button1"); },
            [&] { EXPECT_TRUE(run.Click("chooseok")); })
        .Then(
            "the menu greets the second player",
            [&] { return game.Settled(kMenu) && GameDriver::TextOf("welcome") == "Welcome, Bea!"; },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("changeplayer"));
            })
        .Then(
            "the list again", [&] { return game.Settled(kList) && GameDriver::Checked("button1"); },
            [&] { EXPECT_TRUE(run.Click("button0")); })
        .Then(
            "the first player checked", [&] { return GameDriver::Checked("button0"); },
            [&] { EXPECT_TRUE(run.Click("deleteplayer")); })
        .Then(
            "the question naming the first player", [&] { return game.Settled("yesno"); },
            [&] {
                game.TakeShot();
                // The question's body names the player about to be deleted, who is still Ada, the
                // checked one.
                EXPECT_NE(GameDriver::TextOf("yesno_body").find("Ada"), std::string::npos);
                EXPECT_TRUE(run.Click("yes"));
            })
        .Then(
            "one player left", [&] { return CGameSettings::GetInstance()->GetUserCount() == 1; },
            [&] {
                // With Ada gone, Bea moves from slot 1 to slot 0, so the list's first button is
                // the checked one.
                game.TakeShot();
                EXPECT_TRUE(GameDriver::Checked("button0"));
                // Cancel leaves the list without choosing again, so the menu still greets Bea.
                EXPECT_TRUE(run.Click("choosecancel"));
            })
        .Then(
            "the menu with the one left",
            [&] { return game.Settled(kMenu) && GameDriver::TextOf("welcome") == "Welcome, Bea!"; },
            [&] { run.RequestClose(); })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("yes"));
            });

    std::string first, second, current;
    // The stored values are read inside the run, right after GameMain returns.
    const int code = run.Run([&](TPlatform& platform) {
        SeedTwoPlayers();
        const int result = GameMain(&platform, "");
        first = GameDriver::Stored("name", 0);
        second = GameDriver::Stored("name", 1);
        current = GameDriver::Stored("curuser", -1);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(first, "Bea");
    EXPECT_EQ(second, "<none>");
    EXPECT_EQ(current, "0");
    // The list returns after the delete question, and the menu returns after the quit question's
    // "yes".
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, kList, kMenu, kList, "yesno", kList,
                                                      kMenu, "yesno", kMenu}));
    game.ExpectShotsDistinct();
    // One shot each from the first menu, the first list, Bea's menu, the delete question, the list
    // with one player left and the quit question.
    EXPECT_EQ(game.shots.size(), 6u);
}

}  // namespace

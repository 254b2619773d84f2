// The player dialogs as a player meets them: "New player" from the list, a name typed, then
// Cancel: no player is made, the current one stays, and the list comes back as it was.
#include <gtest/gtest.h>

#include "GameDriver.h"
#include "framework/ui/TButton.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"

namespace {

// The menu's screen is known by its script path, the same name that `game.Settled` waits for and
// that shows up in `game.screens`.
const char* kMenu = "scripts/menustate.lua";
const char* kList = "chooseplayer_dialog";

// This is false both when no window has that name and when the window is not a `TButton`, because
// `Cast` then yields null.
bool Checked(const char* name) {
    const TButton* button = TButton::Cast(GameDriver::Find(name));
    return button && button->IsChecked();
}

TEST(Dialogs, NewPlayerThenCancelChangesNothing) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("changeplayer")); })
        .Then(
            "the player list", [&] { return game.Settled(kList); }, [&] { EXPECT_TRUE(run.Click("newplayer")); })
        .Then(
            "the name dialog", [&] { return game.Settled("entername_dialog"); },
            [&] {
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type("Cleo");
            })
        .Then(
            "a name typed", [&] { return GameDriver::TextOf("nameedit") == "Cleo"; },
            [&] { EXPECT_TRUE(run.Click("entercancel")); })
        .Then(
            "the list as it was", [&] { return game.Settled(kList); },
            [&] {
                // The two players seeded before start are still the only ones, so the typed name
                // "Cleo" was dropped on Cancel.
                EXPECT_EQ(CGameSettings::GetInstance()->GetUserCount(), 2);
                // The seeded current player is index 1, and her row stays checked.
                EXPECT_TRUE(Checked("button1"));
                // No third row appears, because no third player exists.
                EXPECT_FALSE(GameDriver::Shown("button2"));
                EXPECT_TRUE(run.Click("choosecancel"));
            })
        .Then(
            "the menu again", [&] { return game.Settled(kMenu); },
            [&] {
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Bea!");
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    std::string first, second, third, current;
    const int code = run.Run([&](TPlatform& platform) {
        // The seeding happens before `GameMain`, so the game starts with Ada and Bea and with
        // index 1 as the current player.
        GameDriver::SeedPlayers({"Ada", "Bea"}, 1);
        const int result = GameMain(&platform, "");
        // These are read after `GameMain` returns, so they reflect what the game stored by the
        // time it quit.
        first = GameDriver::Stored("name", 0);
        second = GameDriver::Stored("name", 1);
        third = GameDriver::Stored("name", 2);
        current = GameDriver::Stored("curuser", -1);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(first, "Ada");
    EXPECT_EQ(second, "Bea");
    EXPECT_EQ(third, "<none>");
    EXPECT_EQ(current, "1");
    // The player list appears twice around the name dialog, and the menu appears once more after
    // the quit question is answered.
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", kMenu, kList, "entername_dialog", kList, kMenu,
                                                      "yesno", kMenu}));
}

}  // namespace

// Players made, chosen and deleted through the shipped game's own dialogs: "Ann" at the first
// start, "Bob" from the player list, Ann chosen; deleting Bob asks first and names him ("no" keeps
// him, "yes" deletes him); deleting Ann, the last player, opens the name dialog at once; Ann made
// again starts afresh; at ten players "New player" is no longer offered. After each step the saved
// file holds the players, the current one, and nothing else in the shared values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"

namespace {

constexpr const char* kMenu = "scripts/menustate.lua";
constexpr const char* kList = "chooseplayer_dialog";
constexpr const char* kName = "entername_dialog";
constexpr const char* kQuestion = "yesno";

struct SavedProfiles {
    std::vector<std::string> names;
    std::string current;
    std::vector<std::string> sharedKeys;
};

SavedProfiles ReadSaved() {
    TPrefs prefs(false);
    SavedProfiles saved;
    for (int user = 0; user < prefs.GetUserCount(); ++user) {
        TString name;
        prefs.GetString(name, "name", "", user);
        saved.names.push_back(name.CStr());
    }
    TString current;
    prefs.GetString(current, "curuser", "<none>", -1);
    saved.current = current.CStr();
    for (const TString& key : prefs.GetKeys(-1)) saved.sharedKeys.push_back(key.CStr());
    return saved;
}

// The file holds these players, this one current, and only the current player and the display
// mode in the shared values.
void ExpectSaved(const std::vector<std::string>& names, const std::string& current) {
    const SavedProfiles saved = ReadSaved();
    EXPECT_EQ(saved.names, names);
    EXPECT_EQ(saved.current, current);
    for (const std::string& key : saved.sharedKeys) EXPECT_TRUE(key == "curuser" || key == "fullscreen") << key;
}

// The name dialog: the name typed and OK pressed.
void NameTyped(GameRun& run, GameDriver& game, const std::string& step, const std::string& name) {
    game.scenario
        .Then(
            step, [&game] { return game.Settled(kName); },
            [&run, &game, name] {
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type(name);
            })
        .Then(
            step + ", typed", [name] { return GameDriver::TextOf("nameedit") == name; },
            [&run] { EXPECT_TRUE(run.Click("enterok")); });
}

TEST(PlayerLifecycle, MadeChosenDeletedAndMadeAgainThroughTheDialogs) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 240'000;
    GameDriver game(run);
    NameTyped(run, game, "the first start's name dialog", "Ann");
    game.scenario
        .Then(
            "the menu greets Ann", [&] { return game.Settled(kMenu); },
            [&] {
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Ann!");
                ExpectSaved({"Ann"}, "0");
                EXPECT_TRUE(run.Click("changeplayer"));
            })
        .Then(
            "the list with Ann", [&] { return game.Settled(kList); }, [&] { EXPECT_TRUE(run.Click("newplayer")); });
    NameTyped(run, game, "the name dialog for a new player", "Bob");
    game.scenario
        .Then(
            "the list with Bob current", [&] { return game.Settled(kList) && GameDriver::Checked("button1"); },
            [&] {
                EXPECT_EQ(GameDriver::ListedPlayers(), (std::vector<std::string>{"Ann", "Bob"}));
                ExpectSaved({"Ann", "Bob"}, "1");
                EXPECT_TRUE(run.Click("button0"));
            })
        .Then(
            "Ann checked", [&] { return GameDriver::Checked("button0"); }, [&] { EXPECT_TRUE(run.Click("chooseok")); })
        .Then(
            "the menu greets Ann again", [&] { return game.Settled(kMenu); },
            [&] {
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Ann!");
                ExpectSaved({"Ann", "Bob"}, "0");
                EXPECT_TRUE(run.Click("changeplayer"));
            })
        .Then(
            "the list", [&] { return game.Settled(kList) && GameDriver::Checked("button0"); },
            [&] { EXPECT_TRUE(run.Click("button1")); })
        .Then(
            "Bob checked", [&] { return GameDriver::Checked("button1"); },
            [&] { EXPECT_TRUE(run.Click("deleteplayer")); })
        .Then(
            "the question about Bob", [&] { return game.Settled(kQuestion); },
            [&] {
                game.TakeShot();
                EXPECT_NE(GameDriver::TextOf("yesno_body").find("Bob"), std::string::npos)
                    << GameDriver::TextOf("yesno_body");
                EXPECT_TRUE(run.Click("no"));
            })
        .Then(
            "Bob kept", [&] { return game.Settled(kList); },
            [&] {
                EXPECT_EQ(GameDriver::ListedPlayers(), (std::vector<std::string>{"Ann", "Bob"}));
                ExpectSaved({"Ann", "Bob"}, "0");
                EXPECT_TRUE(run.Click("button1"));
            })
        .Then(
            "Bob checked again", [&] { return GameDriver::Checked("button1"); },
            [&] { EXPECT_TRUE(run.Click("deleteplayer")); })
        .Then(
            "the question again", [&] { return game.Settled(kQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); })
        .Then(
            "Bob deleted", [&] { return game.Settled(kList); },
            [&] {
                EXPECT_EQ(GameDriver::ListedPlayers(), (std::vector<std::string>{"Ann"}));
                ExpectSaved({"Ann"}, "0");
                EXPECT_TRUE(GameDriver::Checked("button0"));
                EXPECT_TRUE(run.Click("deleteplayer"));
            })
        .Then(
            "the question about Ann", [&] { return game.Settled(kQuestion); },
            [&] {
                EXPECT_NE(GameDriver::TextOf("yesno_body").find("Ann"), std::string::npos)
                    << GameDriver::TextOf("yesno_body");
                EXPECT_TRUE(run.Click("yes"));
            })
        .Then(
            "the name dialog at once", [&] { return game.Settled(kName); },
            [&] {
                game.TakeShot();
                ExpectSaved({}, "-1");
                EXPECT_EQ(CGameSettings::GetInstance()->GetCareer().Encode(), CareerRecord::Fresh().Encode());
            });
    NameTyped(run, game, "Ann made again", "Ann");
    game.scenario.Then(
        "the list with the new Ann", [&] { return game.Settled(kList) && GameDriver::Checked("button0"); },
        [&] {
            EXPECT_EQ(GameDriver::ListedPlayers(), (std::vector<std::string>{"Ann"}));
            ExpectSaved({"Ann"}, "0");
            TPrefs prefs(false);
            for (const TString& key : prefs.GetKeys(0)) {
                const std::string name = key.CStr();
                EXPECT_TRUE(name == "name" || name == "soundlevel" || name == "musiclevel" || name == "soundoff" ||
                            name == "CareerData")
                    << "the new Ann holds " << name;
            }
            EXPECT_TRUE(run.Click("newplayer"));
        });
    std::vector<std::string> ten = {"Ann"};
    for (int player = 2; player <= CGameSettings::kMaxPlayers; ++player) {
        const std::string name = "P" + std::to_string(player);
        ten.push_back(name);
        NameTyped(run, game, "player " + std::to_string(player), name);
        game.scenario.Then(
            name + " in the list",
            [&game, player] {
                return game.Settled(kList) && GameDriver::Checked(("button" + std::to_string(player - 1)).c_str());
            },
            [&run, player] {
                if (player < CGameSettings::kMaxPlayers) {
                    EXPECT_TRUE(GameDriver::Shown("newplayer"));
                    EXPECT_TRUE(run.Click("newplayer"));
                }
            });
    }
    game.scenario
        .Then(
            "ten players", [&] { return game.Settled(kList); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::ListedPlayers(), ten);
                ExpectSaved(ten, "9");
                EXPECT_FALSE(GameDriver::Shown("newplayer")) << "the list holds ten";
                EXPECT_TRUE(run.Click("choosecancel"));
            })
        .Then(
            "the menu greets the tenth", [&] { return game.Settled(kMenu); },
            [&] {
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, P10!");
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled(kQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    const int code = run.Run([&](TPlatform& platform) { return GameMain(&platform, ""); });
    game.ExpectCleanEnd(code);
    game.ExpectShotsDistinct();
}

}  // namespace

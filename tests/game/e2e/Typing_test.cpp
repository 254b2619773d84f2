// Typing as a player types, through the event pump: characters with no pointer position. The name
// dialog takes a name at once, with no click, at the first start and for a new player; the score's
// submit form takes an account a key every 400 ms over the menu and over the endless results; its
// password shows as stars whether typed or remembered, and keeps what was typed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "framework/online/SavedHiscores.h"
#include "game/app/CGameMain.h"

namespace {

constexpr const char* kMenu = "scripts/menustate.lua";
constexpr const char* kNameDialog = "entername_dialog";
constexpr const char* kHiscores = "HiscoreModalWindow";
constexpr const char* kSubmitForm = "submit_dialog";
constexpr const char* kResults = "ResultsStateModalWindow";
// A key every 400 ms: many updates of the screens below pass between two keys.
constexpr uint32_t kKeyEvery = 400;

// What the game knows before it starts.
enum class Before {
    kNothing,           // a first start
    kOnePlayer,         // Bea played before
    kAScoreToSend,      // Bea has a story score not sent yet
    kARememberedLogin,  // ... and her account and password are remembered
    kEndlessOpen,       // Bea has seen the tutorial: endless play starts at once
};

void Seed(Before before) {
    if (before == Before::kNothing) return;
    TPrefs prefs(true);
    prefs.SetString("name", "Bea", 0, true);
    prefs.SetInt("curuser", 0, -1, true);
    prefs.SetInt("fullscreen", 0, -1, true);
    if (before == Before::kEndlessOpen) prefs.SetInt("TUTORIAL_SEEN", 1, 0, true);
    if (before != Before::kAScoreToSend && before != Before::kARememberedLogin) return;
    SavedHiscores saved;
    HiscoreEntry score;
    score.score = 420;
    score.name = "Bea";
    saved.tables["ribbonrush_story_mode"] = HiscoreTable{"ribbonrush_story_mode", {score}};
    if (before == Before::kARememberedLogin) saved.accounts["Bea"] = HiscoreAccount{"acct", "secret"};
    TCipher cipher(story_round::ShippedEncryptionKey().c_str());
    ASSERT_TRUE(SaveSavedHiscores("user:hiscore.dat", cipher, saved));
}

struct TypingCase {
    // The case's name among the tests.
    const char* name;
    Before before;
    // The steps that lead to the field, after which `field` of the top modal `screen` is typed into.
    std::function<void(GameRun&, GameDriver&)> leadTo;
    const char* screen;
    const char* field;
    // A click first (the form's fields wait for one), or the keys straight away.
    bool click;
    const char* typed;
    // What the field then holds.
    const char* holds;
    // Then the password field, typed into after the field or remembered: what it holds.
    const char* password;
};

// Names the case in test listings.
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

// The steps of a run: one step per screen reached, each acting once it is drawn.
void Through(GameRun& run, GameDriver& game, const char* step, const char* screen, const char* button) {
    game.scenario.Then(
        step, [&game, screen] { return game.Settled(screen); },
        [&run, button] { EXPECT_TRUE(run.Click(button)) << button; });
}

void ToTheMenusForm(GameRun& run, GameDriver& game) {
    Through(run, game, "the menu", kMenu, "hiscores");
    Through(run, game, "the hiscores over the menu", kHiscores, "submit");
}

// An endless day left to itself: the customers leave unserved until the stars are gone.
void ToTheResultsForm(GameRun& run, GameDriver& game) {
    Through(run, game, "the menu", kMenu, "endless");
    Through(run, game, "the difficulties", "endlessmode", "easy");
    Through(run, game, "the endless map", "MapModalWindow", "endless_play");
    Through(run, game, "the day's briefing", "introstate", "start");
    game.scenario.Then(
        "the endless day over",
        [&game] { return game.Settled(kResults) && GameDriver::Shown("endlessmodeHiscoreButton"); },
        [&run] { EXPECT_TRUE(run.Click("endlessmodeHiscoreButton")); });
    Through(run, game, "the hiscores over the results", kHiscores, "submit");
}

const TypingCase kCases[] = {
    {"FirstStart", Before::kNothing, [](GameRun&, GameDriver&) {}, kNameDialog, "nameedit", false, "Ada", "Ada",
     nullptr},
    {"NewPlayer", Before::kOnePlayer,
     [](GameRun& run, GameDriver& game) {
         Through(run, game, "the menu", kMenu, "changeplayer");
         Through(run, game, "the player list", "chooseplayer_dialog", "newplayer");
     },
     kNameDialog, "nameedit", false, "Ada", "Ada", nullptr},
    {"FormOverTheMenu", Before::kAScoreToSend, ToTheMenusForm, kSubmitForm, "accountedit", true, "acct", "acct",
     "secret"},
    {"FormOverTheEndlessResults", Before::kEndlessOpen, ToTheResultsForm, kSubmitForm, "accountedit", true, "acct",
     "acct", "secret"},
    {"RememberedPassword", Before::kARememberedLogin, ToTheMenusForm, kSubmitForm, "accountedit", false, "", "acct",
     "secret"},
};

// One run of the game per case.
class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, KeysReachTheFieldAPlayerTypesIn) {
    const TypingCase& c = GetParam();
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    run.timeLimit = 600'000;
    // Long stretches of waiting go in strides of the game's 16 ms step.
    run.millisecondsPerWait = 16;
    c.leadTo(run, game);
    game.scenario.Then(
        "the field", [&] { return game.Settled(c.screen); },
        [&] {
            if (c.click) {
                EXPECT_TRUE(run.Click(c.field));
            }
            game.TypeSpaced(c.typed, kKeyEvery);
        });
    game.scenario.Then(
        "typed", [&] { return !game.TypingSpaced() && game.Settled(c.screen); },
        [&] {
            EXPECT_EQ(GameDriver::TextOf(c.field), c.holds);
            if (c.password && *c.typed) {
                EXPECT_TRUE(run.Click("passedit"));
                game.TypeSpaced(c.password, kKeyEvery);
            }
        });
    game.scenario.Then(
        "the password", [&] { return !game.TypingSpaced() && game.Settled(c.screen); },
        [&] {
            if (c.password) {
                EXPECT_EQ(GameDriver::TextOf("passedit"), c.password);
                EXPECT_EQ(GameDriver::ShownIn("passedit"), std::string(std::string(c.password).size(), '*'));
            }
            if (c.screen == std::string(kNameDialog)) {
                EXPECT_TRUE(GameDriver::Shown("enterok")) << "OK shows once there is a name";
                EXPECT_TRUE(run.Click("enterok"));
            } else {
                EXPECT_TRUE(run.Click("submitcancel"));
            }
            run.RequestClose();
        });
    game.scenario.Then(
        "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    std::vector<std::string> names;
    const int code = run.Run([&](TPlatform& platform) {
        Seed(c.before);
        const int result = GameMain(&platform, "");
        for (int user : {0, 1}) names.push_back(GameDriver::Stored("name", user));
        return result;
    });
    game.ExpectCleanEnd(code);
    if (c.screen == std::string(kNameDialog)) {
        const std::vector<std::string> expected = c.before == Before::kNothing
                                                      ? std::vector<std::string>{"Ada", "<none>"}
                                                      : std::vector<std::string>{"Bea", "Ada"};
        EXPECT_EQ(names, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Where, Typing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

}  // namespace

// Starts of the shipped game on a damaged profile file of three players (Ann, Bob and Cy, Cy
// current, made by the game's own store): a file cut inside Cy's record before her name, a byte
// flipped inside Bob's career, and a "curuser" that names nobody. The menu greets a player who is
// there, and the player list shows every player, the partly read one under a stand-in name.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "framework/core/FileNames.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "tests/framework/core/PrefsChunkList.h"

namespace {

constexpr const char* kMenu = "scripts/menustate.lua";
constexpr const char* kList = "chooseplayer_dialog";

std::string PrefsPath() { return std::string(GetUserFolder().CStr()) + "/prefs.dat"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ann, Bob and Cy as the game's store writes them, in a window; each has played a day.
void SeedThreePlayers() {
    CGameSettings::Create(nullptr);
    CGameSettings& settings = *CGameSettings::GetInstance();
    for (const char* name : {"Ann", "Bob", "Cy"}) {
        settings.CreateNewUser(name);
        settings.GetCareer().storyTips = 120;
        settings.SetPlayerInt("Level_Score_0_0", 180);
        settings.SetPlayerInt("TUTORIAL_SEEN", 1);
    }
    settings.GetPrefs()->SetInt("fullscreen", 0, -1, true);
    CGameSettings::Destroy();
}

struct DamagedStart {
    std::function<std::string(const std::string& sound)> damage;
    const char* greeted;
    std::vector<std::string> listed;
};

// The game started on the damaged file: the greeting, the list, and the file as found kept.
void StartOn(const DamagedStart& start) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(kMenu); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("welcome"), start.greeted);
                EXPECT_TRUE(run.Click("changeplayer"));
            })
        .Then(
            "the player list", [&] { return game.Settled(kList); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::ListedPlayers(), start.listed);
                EXPECT_TRUE(run.Click("choosecancel"));
            })
        .Then(
            "the menu again", [&] { return game.Settled(kMenu); }, [&] { run.RequestClose(); })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    std::string found, kept;
    const int code = run.Run([&](TPlatform& platform) {
        SeedThreePlayers();
        found = start.damage(ReadFile(PrefsPath()));
        std::ofstream(PrefsPath(), std::ios::binary | std::ios::trunc) << found;
        const int result = GameMain(&platform, "");
        kept = ReadFile(PrefsPath() + ".damaged");
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(kept, found) << "the file as found is kept";
    EXPECT_EQ(story_round::Occurrences(run.Log(), "user:prefs.dat was damaged and repaired at start ("), 1u);
    game.ExpectShotsDistinct();
}

TEST(DamagedProfileStart, CutInsideARecordBeforeTheName) {
    const std::string key = story_round::ShippedEncryptionKey();
    StartOn({[&key](const std::string& sound) {
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 const PrefsChunk* name = FindPrefsPair(sound, chunks, 2, "name", key.c_str());
                 EXPECT_NE(name, nullptr);
                 return sound.substr(0, name ? name->start : sound.size());
             },
             "Welcome, Player 3!",
             {"Ann", "Bob", "Player 3"}});
}

TEST(DamagedProfileStart, AByteFlippedInsideACareer) {
    const std::string key = story_round::ShippedEncryptionKey();
    StartOn({[&key](const std::string& sound) {
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 const PrefsChunk* career = FindPrefsPair(sound, chunks, 1, "CareerData", key.c_str());
                 EXPECT_NE(career, nullptr);
                 std::string damaged = sound;
                 if (career) damaged[career->start + 8 + 40] ^= 0x5A;
                 return damaged;
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"}});
}

TEST(DamagedProfileStart, ACurrentPlayerWhoIsNobody) {
    StartOn({[](const std::string&) {
                 TPrefs prefs(true);
                 prefs.SetString("curuser", "0junk", -1, true);
                 return ReadFile(PrefsPath());
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"}});
}

}  // namespace

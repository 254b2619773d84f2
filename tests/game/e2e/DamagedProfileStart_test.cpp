// Starts of the shipped game on a damaged profile file of three players (Ann, Bob and Cy, Cy
// current, made by the game's own store): a file cut inside Cy's record before her name, a byte
// flipped inside Bob's career, a "curuser" that names nobody, the install key lost with the first
// chunk, a lost user record, another installation's install key damaged, and this installation's
// lost while another's was written last. The menu greets a player who is there, and the player
// list shows every player of this installation, the partly read one under a stand-in name, and no
// one else's. These starts find no previous copy of the profile beside it: the repair alone keeps
// the players.
//
// Then the damage as the game meets it after earlier starts, with the previous copy it kept: every
// player comes back, and one line of the log names the one given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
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

// Old1 and Old2, made by the game run from another program folder, in the same file.
void SeedAnotherInstallation() {
    const TString here = TSettingsMap::Get("installkey", "");
    TSettingsMap::Set("installkey", "/elsewhere/boutique");
    {
        TPrefs prefs(true);
        prefs.SetString("name", "Old1", 0, false);
        prefs.SetString("name", "Old2", 1, true);
    }
    TSettingsMap::Set("installkey", here);
}

struct DamagedStart {
    std::function<std::string(const std::string& sound)> damage;
    const char* greeted;
    std::vector<std::string> listed;
    bool anotherInstallation = false;
    // The copy the saves kept beside the file stays, and the player it gives back; else it is
    // removed.
    const char* givenBack = nullptr;
    // A line the log holds once.
    const char* line = nullptr;
    // What the player sees, the menu and the list, is kept as pictures in this folder of the tour's.
    const char* pictures = nullptr;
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
        if (start.anotherInstallation) SeedAnotherInstallation();
        SeedThreePlayers();
        found = start.damage(ReadFile(PrefsPath()));
        std::ofstream(PrefsPath(), std::ios::binary | std::ios::trunc) << found;
        if (!start.givenBack) std::remove((PrefsPath() + ".previous").c_str());
        const int result = GameMain(&platform, "");
        kept = ReadFile(PrefsPath() + ".damaged");
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(kept, found) << "the file as found is kept";
    EXPECT_EQ(story_round::Occurrences(run.Log(), "user:prefs.dat was damaged and repaired at start ("), 1u);
    EXPECT_EQ(story_round::Occurrences(run.Log(), "given back from user:prefs.dat.previous"), start.givenBack ? 1u : 0u)
        << run.Log();
    game.ExpectShotsDistinct();
    if (start.givenBack) {
        EXPECT_EQ(story_round::Occurrences(run.Log(), std::string("user:prefs.dat: player \"") + start.givenBack +
                                                          "\" was given back from user:prefs.dat.previous, saved "),
                  1u);
    }
    if (start.line) {
        EXPECT_EQ(story_round::Occurrences(run.Log(), start.line), 1u) << run.Log();
    }
    if (!start.pictures) return;
    const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / start.pictures;
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < game.shots.size(); ++i)
        EXPECT_TRUE(tour::SavePicture(folder / (game.shots[i].screen.substr(game.shots[i].screen.rfind('/') + 1) + ".png"),
                                      game.shots[i].pixels));
}

std::string CutBeforeCysName(const std::string& sound) {
    const std::string key = story_round::ShippedEncryptionKey();
    const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
    const PrefsChunk* name = FindPrefsPair(sound, chunks, 2, "name", key.c_str());
    EXPECT_NE(name, nullptr);
    return sound.substr(0, name ? name->start : sound.size());
}

TEST(DamagedProfileStart, CutInsideARecordBeforeTheName) {
    StartOn({CutBeforeCysName, "Welcome, Player 3!", {"Ann", "Bob", "Player 3"}});
}

// The same file, cut where a crash or a full disk cuts it, after the starts that wrote it: Cy comes
// back from the previous copy, with her name, and the log says so once.
TEST(DamagedProfileStart, ADamageBetweenTwoStartsCostsNoPlayer) {
    StartOn({CutBeforeCysName, "Welcome, Cy!", {"Ann", "Bob", "Cy"}, false, "Cy", nullptr, "given_back"});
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

// The first chunk and the install key chunk after it both lose bytes (nine zeroed across their
// boundary): the players' own records are whole, and the file holds no other installation, so
// they are this installation's.
TEST(DamagedProfileStart, TheInstallKeyLostWithTheFirstChunk) {
    StartOn({[](const std::string& sound) {
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 std::string damaged = sound;
                 std::fill(damaged.begin() + long(chunks[1].start) - 4, damaged.begin() + long(chunks[1].start) + 5,
                           '\0');
                 return damaged;
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"}});
}

// One bit of the shared values' user record tag: the shared values stay what they were and Ann
// stays a player.
TEST(DamagedProfileStart, TheSharedValuesUserRecordLost) {
    StartOn({[](const std::string& sound) {
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 const auto user = std::find_if(chunks.begin(), chunks.end(),
                                                [](const PrefsChunk& chunk) { return chunk.tag == "USER"; });
                 std::string damaged = sound;
                 if (user != chunks.end()) damaged[user->start + 2] ^= 0x01;
                 return damaged;
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"}});
}

// The game was also run from another folder; that installation's install key chunk has a damaged
// byte. Its players stay its own: none shows in this installation's list.
TEST(DamagedProfileStart, AnotherInstallationsKeyDamaged) {
    StartOn({[](const std::string& sound) {
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 std::string damaged = sound;
                 // The installations follow the first chunk in the order of their keys: "/elsewhere"
                 // comes before this one's.
                 EXPECT_EQ(chunks[1].tag, "IKEY");
                 damaged[chunks[1].start + 8 + 4] ^= 0x10;
                 return damaged;
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"},
             true});
}

// The game was last run from another program folder, whose install key the first chunk names;
// then the end of the first chunk's seal and this installation's install key chunk are lost, and
// there is no previous copy (as at the first start of a version that keeps one). Nothing tells
// whose the players are, and this folder has none of its own: it takes them, and they are
// greeted and listed. Before, they were kept apart and shown in no list at every start.
TEST(DamagedProfileStart, ThisInstallationsKeyLostWhileAnotherWroteLast) {
    StartOn({[](const std::string&) {
                 const TString here = TSettingsMap::Get("installkey", "");
                 TSettingsMap::Set("installkey", "/elsewhere/boutique");
                 {
                     TPrefs prefs(true);
                     EXPECT_TRUE(prefs.Save());
                 }
                 TSettingsMap::Set("installkey", here);
                 const std::string sound = ReadFile(PrefsPath());
                 const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
                 TCipher cipher(story_round::ShippedEncryptionKey().c_str());
                 std::string damaged = sound;
                 std::fill(damaged.begin() + long(chunks[0].end) - 16, damaged.begin() + long(chunks[0].end), '\0');
                 for (std::size_t c = 1; c < chunks.size(); ++c) {
                     if (chunks[c].tag != "IKEY") continue;
                     std::string key(chunks[c].end - chunks[c].start - 8, '\0');
                     if (cipher.Decrypt(sound.data() + chunks[c].start + 8, static_cast<int>(key.size()), key.data(),
                                        static_cast<int>(key.size()), false) == 0 &&
                         TString(key.c_str()) == here)
                         std::fill(damaged.begin() + long(chunks[c].start), damaged.begin() + long(chunks[c].end), '\0');
                 }
                 EXPECT_NE(damaged.substr(chunks[0].end), sound.substr(chunks[0].end)) << "the key chunk was not found";
                 return damaged;
             },
             "Welcome, Cy!",
             {"Ann", "Bob", "Cy"},
             true,
             nullptr,
             "had lost their install key, and nothing tells whose they are: this installation",
             "install_key_lost"});
}

}  // namespace

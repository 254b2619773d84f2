// Starts of the game on damaged profile files. Three players made by the real store, Cy current,
// each with a career, a score, an upgrade, a medal and play time; the file is cut, flipped or
// given values out of range; the game starts on it, plays a little and ends; the file it leaves
// is read back. Each start must name a player, keep every whole player with every value, keep a
// partly read player under a stand-in name, make no player, log the repair once and keep the
// file as found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ResultsSave.h"
#include "game/shell/ShellScreenSupport.h"
#include "tests/framework/core/PrefsChunkList.h"
#include "tests/framework/core/PrefsRecordValues.h"

namespace {

using Values = std::map<std::string, std::string>;

struct Player {
    std::string name;
    Values values;
};

constexpr const char* kNames[] = {"Ann", "Bob", "Cy"};
constexpr const char* kRepairLine = "user:prefs.dat was damaged and repaired at start (";
// What one run writes for the current player.
const char* const kWrittenByARun[] = {"soundoff",   "Metrics_Story_Time", "Metrics_Endless_Time",
                                      "CareerData", "Level_Score_0_0",    "Level_Score_0_0_state",
                                      "Hi_Store",   "Hi_Level",           "Upgrade_0_0_2.0"};

std::vector<Player> ReadPlayers() {
    TPrefs prefs(false);
    std::vector<Player> players;
    for (int user = 0; user < prefs.GetUserCount(); ++user) {
        Player player;
        player.values = PrefsRecordValues(prefs, user);
        TString name;
        prefs.GetString(name, "name", "", user);
        player.name = name.CStr();
        players.push_back(player);
    }
    return players;
}

const Player* Find(const std::vector<Player>& players, const std::string& name) {
    for (const Player& player : players)
        if (player.name == name) return &player;
    return nullptr;
}

bool IsStandIn(const std::string& name) {
    // The string table's "Player %1%"; without a table the label stands in for its text.
    return std::regex_match(name, std::regex("(Player|player_standin) [0-9]+"));
}

bool WrittenByARun(const std::string& key) {
    for (const char* written : kWrittenByARun)
        if (key == written) return true;
    return false;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

using Chunk = PrefsChunk;

// A minute of story play, its time added to the current player's total as a session's end adds it.
void PlaySixtySecondsOfStory() {
    std::int64_t now = 1'700'000'000;
    CMetrics::Create([&now] { return now; });
    CMetrics& metrics = *CMetrics::GetInstance();
    metrics.StartTimer(1);
    now += 60;
    metrics.StopTimer(1);
    metrics.SavePlayTimes();
    CMetrics::Release();
}

class ProfileDamage : public ProfileTest {
protected:
    ProfileDamage() {
        CGameSettings& settings = Restart();
        for (int i = 0; i < 3; ++i) {
            settings.CreateNewUser(kNames[i]);
            CareerRecord& career = settings.GetCareer();
            career.storyTips = 100 + i;
            career.endlessTips = 7 + i;
            career.storyScore = 1000 + i;
            settings.SetPlayerInt("Level_Score_0_0", 200 + i);
            settings.SetPlayerInt("Level_Score_0_0_state", 1);
            settings.BuyUpgrade("1.0");
            settings.AwardMedal("ribbonrush_maplecross");
            settings.SetPlayerInt("Metrics_Story_Time", 3600 * (i + 1));
            settings.SetPlayerInt("soundlevel", 700 + i);
        }
        settings.SaveFullScreen();
        CGameSettings::Destroy();
        sound = files.Read("user/prefs.dat");
        original = ReadPlayers();
    }

    // The game starts on the file, plays 60 s of story, mutes, saves a day's results, buys an
    // upgrade and ends. The name of the player current at the start.
    std::string Run(const std::string& file) {
        files.Write("user/prefs.dat", file);
        CGameSettings& settings = Restart();
        const std::string current = settings.GetCurrentUserName().CStr();
        PlaySixtySecondsOfStory();
        settings.ToggleSoundMute();
        DayResult day;
        day.goalReached = 1;
        day.money = 500;
        day.tips = 40;
        day.goal = 300;
        SaveStoryDay(day, settings);
        settings.BuyUpgrade("2.0");
        CGameSettings::Destroy();
        return current;
    }

    std::string KeyOf(const Chunk& chunk) const { return PrefsChunkKey(sound, chunk, kTestKeyText); }
    const Chunk& NameChunkOf(const std::vector<Chunk>& chunks, int player) const {
        const Chunk* name = FindPrefsPair(sound, chunks, player, "name", kTestKeyText);
        if (!name) ADD_FAILURE() << "no name for player " << player;
        return name ? *name : chunks.front();
    }

    std::string Flipped(std::size_t at) const {
        std::string file = sound;
        file[at] = static_cast<char>(file[at] ^ 0x5A);
        return file;
    }

    // The damage was repaired once, and the file as found is kept.
    void ExpectRepairReported(const std::string& found) {
        const std::string log = Log();
        EXPECT_EQ(Count(log, kRepairLine), 1u) << log;
        EXPECT_EQ(files.Read("user/prefs.dat.damaged"), found);
        EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat.damaged.2")));
    }

    // After a run on a damaged file: the players in `whole` have every value (the current one with
    // what the run wrote), a partly read player has only values of its own, no player is nameless
    // or made up, and "curuser" names a player.
    void ExpectPlayers(const std::string& current, const std::vector<std::string>& whole, int partlyRead) {
        const std::vector<Player> after = ReadPlayers();
        EXPECT_LE(after.size(), 3u);
        for (const Player& player : after) {
            EXPECT_FALSE(player.name.empty());
            const Player* before = Find(original, player.name);
            if (!before) {
                EXPECT_TRUE(IsStandIn(player.name)) << player.name;
                ASSERT_GE(partlyRead, 0) << "a player no one made: " << player.name;
                before = &original[static_cast<std::size_t>(partlyRead)];
            }
            const bool isCurrent = player.name == current;
            for (const auto& [key, value] : player.values) {
                if (key == "name" || (isCurrent && WrittenByARun(key))) continue;
                const auto was = before->values.find(key);
                EXPECT_TRUE(was != before->values.end() && was->second == value) << player.name << " " << key;
            }
        }
        for (const std::string& name : whole) {
            const Player* before = Find(original, name);
            const Player* now = Find(after, name);
            ASSERT_TRUE(before && now) << name << " is lost";
            for (const auto& [key, value] : before->values) {
                if (name == current && WrittenByARun(key)) continue;
                EXPECT_EQ(now->values.count(key) ? now->values.at(key) : "<none>", value) << name << " " << key;
            }
        }
        const Player* played = Find(after, current);
        if (after.empty()) {
            EXPECT_EQ(Stored("curuser", -1), "-1");
            EXPECT_EQ(current, "");
            return;
        }
        ASSERT_TRUE(played) << "the run played for " << current;
        const int user = std::atoi(Stored("curuser", -1).CStr());
        ASSERT_TRUE(user >= 0 && user < int(after.size())) << Stored("curuser", -1).CStr();
        EXPECT_EQ(after[static_cast<std::size_t>(user)].name, current);
        EXPECT_EQ(played->values.at("Upgrade_0_0_2.0"), std::string("1", 2)) << "the purchase reached the player";
        const Player* before = Find(original, current);
        if (before && std::find(whole.begin(), whole.end(), current) != whole.end()) {
            const int seconds = std::atoi(before->values.at("Metrics_Story_Time").c_str());
            EXPECT_EQ(played->values.at("Metrics_Story_Time"), std::to_string(seconds + 60) + '\0');
            EXPECT_EQ(played->values.at("soundoff"), std::string("1", 2));
        }
    }

    std::string sound;
    std::vector<Player> original;
};

std::vector<std::string> NamesOf(const std::vector<int>& players) {
    std::vector<std::string> names;
    for (int player : players) names.push_back(kNames[player]);
    return names;
}

TEST_F(ProfileDamage, CutsAtEveryFieldAndChunkBoundary) {
    const std::vector<Chunk> chunks = PrefsChunks(sound);
    ASSERT_GT(chunks.size(), 40u);
    for (const Chunk& chunk : chunks) {
        for (std::size_t into : {std::size_t(0), std::size_t(4), std::size_t(8)}) {
            const std::size_t cut = chunk.start + into;
            // An empty file is a first start, not a damaged one.
            if (cut == 0) continue;
            SCOPED_TRACE("cut at " + std::to_string(cut) + ", " + std::to_string(into) + " bytes into a " + chunk.tag);
            std::vector<int> whole;
            for (int player = 0; player < 3; ++player) {
                std::size_t end = 0;
                for (const Chunk& c : chunks)
                    if (c.owner == player) end = c.end;
                if (end <= chunk.start) whole.push_back(player);
            }
            Wipe();
            std::filesystem::remove(files.Path("user/prefs.dat.damaged"));
            const std::string found = sound.substr(0, cut);
            const std::string current = Run(found);
            ExpectRepairReported(found);
            ExpectPlayers(current, NamesOf(whole), chunk.owner);
            files.Write("log/logfile.txt", "");
        }
    }
}

TEST_F(ProfileDamage, FlipsInsideChunksCostOnlyTheirRecord) {
    const std::vector<Chunk> chunks = PrefsChunks(sound);
    // Bob's chunks: his user record, then his pairs in key order (the career first, the name later).
    std::vector<const Chunk*> bobs;
    for (const Chunk& chunk : chunks)
        if (chunk.owner == 1) bobs.push_back(&chunk);
    ASSERT_GT(bobs.size(), 5u);
    const Chunk& bobUser = *bobs[0];
    const Chunk& bobCareer = *bobs[1];
    ASSERT_EQ(KeyOf(bobCareer), "CareerData");
    const Chunk& bobName = NameChunkOf(chunks, 1);
    const struct {
        const char* label;
        std::size_t at;
        std::vector<int> whole;
        int partlyRead;
    } cases[] = {
        {"inside Bob's career", bobCareer.start + 8 + 40, {0, 2}, 1},
        {"Bob's career length", bobCareer.start + 4, {0, 2}, 1},
        {"Bob's name", bobName.start + 8, {0, 2}, 1},
        {"Bob's user tag", bobUser.start + 1, {0, 2}, 1},
        {"Bob's user length", bobUser.start + 4, {0, 1, 2}, -1},
        {"the seal", 8 + 8, {0, 1, 2}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Wipe();
        std::filesystem::remove(files.Path("user/prefs.dat.damaged"));
        files.Write("log/logfile.txt", "");
        const std::string found = Flipped(c.at);
        const std::string current = Run(found);
        ExpectRepairReported(found);
        EXPECT_EQ(current, "Cy");
        ExpectPlayers(current, NamesOf(c.whole), c.partlyRead);
    }
}

TEST_F(ProfileDamage, EveryUserIndexByteDamagedLosesNothing) {
    for (const Chunk& chunk : PrefsChunks(sound)) {
        if (chunk.tag != "USER") continue;
        for (std::size_t byte : {std::size_t(8), std::size_t(9)}) {
            SCOPED_TRACE("user record at " + std::to_string(chunk.start) + ", byte " + std::to_string(byte));
            Wipe();
            std::filesystem::remove(files.Path("user/prefs.dat.damaged"));
            files.Write("log/logfile.txt", "");
            const std::string found = Flipped(chunk.start + byte);
            const std::string current = Run(found);
            ExpectRepairReported(found);
            EXPECT_EQ(current, "Cy");
            ExpectPlayers(current, NamesOf({0, 1, 2}), -1);
            EXPECT_EQ(ReadPlayers().size(), 3u);
        }
    }
}

// A sound file, as an earlier program wrote it (no seal), in which Bob has no name: Bob keeps
// everything under a stand-in name.
TEST_F(ProfileDamage, APlayerWithoutANameKeepsEverythingUnderAStandInName) {
    const std::vector<Chunk> chunks = PrefsChunks(sound);
    TCipher cipher(kTestKeyText);
    const char key[] = "unknown";
    std::string first(static_cast<std::size_t>(cipher.Encrypt(key, sizeof key, nullptr, 0, false)), '\0');
    cipher.Encrypt(key, sizeof key, first.data(), static_cast<int>(first.size()), false);
    std::string found = "IKEY" + std::string{char(first.size()), 0, 0, 0} + first;
    const Chunk& bobName = NameChunkOf(chunks, 1);
    for (std::size_t i = 1; i < chunks.size(); ++i)
        if (chunks[i].start != bobName.start) found += sound.substr(chunks[i].start, chunks[i].end - chunks[i].start);
    Wipe();
    const std::string current = Run(found);
    ExpectRepairReported(found);
    const std::vector<Player> after = ReadPlayers();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].name, "Ann");
    EXPECT_TRUE(IsStandIn(after[1].name)) << after[1].name;
    EXPECT_NE(Log().find("player 2 had no name and is now \"" + after[1].name + "\""), std::string::npos) << Log();
    EXPECT_EQ(after[2].name, "Cy");
    ExpectPlayers(current, {"Ann", "Cy"}, 1);
    for (const auto& [key, value] : original[1].values) {
        if (key == "name") continue;
        EXPECT_EQ(after[1].values.at(key), value) << key;
    }
}

// Values out of every range and a name of a million bytes: the sanitizer build must not abort on
// the sums, and the player keeps a usable name.
TEST_F(ProfileDamage, HugeValuesAreBroughtIntoRange) {
    std::string hugeName(1'000'000, 'b');
    hugeName[0] = 'B';
    hugeName[1] = '\n';
    hugeName[2] = '\x7F';
    {
        TPrefs prefs(true);
        prefs.SetInt("soundoff", 2147483647, 2, false);
        prefs.SetInt("Metrics_Story_Time", 2147483600, 2, false);
        prefs.SetInt("soundlevel", 5000, 2, false);
        prefs.SetInt("musiclevel", -3, 2, false);
        prefs.SetString("soundlevel", "loud", 0, false);
        ASSERT_TRUE(prefs.SetString("name", hugeName.c_str(), 1, true));
    }
    const std::string found = files.Read("user/prefs.dat");
    const std::string current = Run(found);
    EXPECT_EQ(current, "Cy");
    ExpectRepairReported(found);
    const std::vector<Player> after = ReadPlayers();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].name, "B" + std::string(254, 'b'));
    EXPECT_EQ(after[0].values.at("soundlevel"), std::string("750", 4));
    const Values& cy = after[2].values;
    EXPECT_EQ(cy.at("soundoff"), std::string("0", 2)) << "clamped to 1, then muted: sound on again";
    EXPECT_EQ(cy.at("Metrics_Story_Time"), std::string("2147483647", 11));
    EXPECT_EQ(cy.at("soundlevel"), std::string("1000", 5));
    EXPECT_EQ(cy.at("musiclevel"), std::string("0", 2));
    EXPECT_EQ(Stored("curuser", -1), "2");
}

TEST_F(ProfileDamage, ACurrentPlayerWhoIsNoneBecomesTheLast) {
    for (const char* stored : {"7", "-1", "0junk", ""}) {
        SCOPED_TRACE(stored);
        files.Write("user/prefs.dat", sound);
        {
            TPrefs prefs(true);
            ASSERT_TRUE(prefs.SetString("curuser", stored, -1, true));
        }
        const std::string found = files.Read("user/prefs.dat");
        Wipe();
        std::filesystem::remove(files.Path("user/prefs.dat.damaged"));
        files.Write("log/logfile.txt", "");
        const std::string current = Run(found);
        EXPECT_EQ(current, "Cy");
        ExpectRepairReported(found);
        ExpectPlayers(current, NamesOf({0, 1, 2}), -1);
        EXPECT_EQ(Stored("curuser", -1), "2");
    }
}

// The writers a run uses write nothing while no player is current: not into the shared map, and
// no nameless player.
TEST_F(ProfileDamage, NoPlayerNoWrite) {
    for (const char* stored : {"-1", "5"}) {
        SCOPED_TRACE(stored);
        Wipe();
        {
            CGameSettings& settings = Restart();
            settings.CreateNewUser("Ann");
            settings.CreateNewUser("Bob");
            settings.GetPrefs()->SetString("curuser", stored, -1, true);
        }
        const std::string before = files.Read("user/prefs.dat");
        CGameSettings* settings = CGameSettings::GetInstance();
        PlaySixtySecondsOfStory();
        settings->ToggleSoundMute();
        settings->AwardMedal("ribbonrush_britlon");
        settings->SetMedalsAvailable(true);
        settings->BuyUpgrade("2.0");
        settings->ResetShopUpgrades();
        settings->SetAllLevelsTopState();
        settings->ChangeCurrentUserName("Zed");
        settings->SaveCareer();
        DayResult day;
        day.goalReached = 1;
        day.money = 500;
        day.goal = 300;
        SaveStoryDay(day, *settings);
        SaveEndlessDay(day, *settings);
        SetCurrentUserInt("Upgrade_Popup_Shown", 1);
        EXPECT_EQ(settings->GetUserCount(), 2);
        CGameSettings::Destroy();
        EXPECT_EQ(files.Read("user/prefs.dat"), before);
    }
}

}  // namespace

namespace {

// Ann and Bob as the real store writes them, under the key and install key of the preferences
// fuzz harness, whose seeds are this file and its flips.
class TwoPlayerFile : public ProfileTest {
protected:
    TwoPlayerFile() {
        TSettingsMap::Set("encryptionkey", "FuzzKey12345");
        TSettingsMap::Set("installkey", "/games/boutique");
        CGameSettings& settings = Restart();
        settings.CreateNewUser("Ann");
        settings.GetCareer().storyTips = 41;
        settings.CreateNewUser("Bob");
        settings.GetCareer().storyTips = 42;
        CGameSettings::Destroy();
        sound = files.Read("user/prefs.dat");
        original = ReadPlayers();
    }

    std::string sound;
    std::vector<Player> original;
};

// Every byte of the file flipped in turn: the start either reads the same players with the same
// values and says nothing, or reports the repair and keeps the file; it never makes a player or
// leaves one without a name.
TEST_F(TwoPlayerFile, EveryByteFlipped) {
    ASSERT_EQ(original.size(), 2u);
    const char* seeds = std::getenv("PREFS_FUZZ_SEED_DIR");
    if (seeds) std::ofstream(std::string(seeds) + "/two_players.dat", std::ios::binary) << sound;
    std::size_t repaired = 0;
    for (std::size_t at = 0; at < sound.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string found = sound;
        found[at] = static_cast<char>(found[at] ^ 0x5A);
        if (seeds)
            std::ofstream(std::string(seeds) + "/flip_" + std::to_string(at) + ".dat", std::ios::binary) << found;
        Wipe();
        std::filesystem::remove(files.Path("user/prefs.dat.damaged"));
        files.Write("log/logfile.txt", "");
        files.Write("user/prefs.dat", found);
        Restart();
        CGameSettings::Destroy();
        const std::vector<Player> after = ReadPlayers();
        const bool reported = Log().find(kRepairLine) != std::string::npos;
        ASSERT_LE(after.size(), 2u);
        for (const Player& player : after) ASSERT_FALSE(player.name.empty());
        if (!reported) {
            ASSERT_EQ(after.size(), original.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].name, original[i].name);
                EXPECT_EQ(after[i].values, original[i].values);
            }
            EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat.damaged")));
            continue;
        }
        ++repaired;
        EXPECT_EQ(files.Read("user/prefs.dat.damaged"), found);
        for (const Player& player : after) {
            const Player* before = Find(original, player.name);
            ASSERT_TRUE(before || IsStandIn(player.name)) << player.name;
            // A stand-in holds what was read of one of the two, nothing else.
            bool matches = false;
            for (const Player& candidate : original) {
                if (before && before != &candidate) continue;
                bool all = true;
                for (const auto& [key, value] : player.values) {
                    if (key == "name" || key == "CareerData") continue;
                    all = all && candidate.values.count(key) && candidate.values.at(key) == value;
                }
                matches = matches || all;
            }
            EXPECT_TRUE(matches) << player.name;
        }
    }
    EXPECT_GT(repaired, sound.size() / 2);
}

}  // namespace

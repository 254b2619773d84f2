// Every name the profile and score stores write, held by something else when the game starts: a
// directory, a FIFO, a link to a file outside the user folder, a link that leads nowhere, a file
// with mode 000. Then a start of the game's own settings object, Bob deleted, Ann playing on (a
// level score, a better score in the story table) and a quit.
//
// Nothing outside the user folder is written (its bytes and its mode stay); nothing at any name is
// ever written into, a link followed or a FIFO fed: what stands there is left as it was, or
// replaced, or removed. Where the file itself can be used, the deletion is kept and so is the
// progress after it, Bob's rows and online account are gone, and the log says what happened, in
// one line. Then both files are cut to nothing, as a crash can leave a file never flushed: Bob
// never comes back from a previous copy.
//
// The log is in the user folder, as the game keeps it, and among the names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "framework/online/SavedHiscores.h"
#include "framework/online/TNgHiscores.h"
#include "tests/framework/core/FileSnapshot.h"

namespace {

enum class Odd { kDirectory, kFifo, kLinkOutside, kDanglingLink, kModeZero };

const char* const kNames[] = {
    "prefs.dat",        "prefs.dat.tmp",        "prefs.dat.previous",        "prefs.dat.previous.tmp",
    "prefs.dat.damaged", "prefs.dat.damaged.tmp", "hiscore.dat",               "hiscore.dat.tmp",
    "hiscore.dat.previous", "hiscore.dat.previous.tmp", "hiscore.dat.damaged", "hiscore.dat.damaged.tmp",
    "logfile.txt",
};

const std::vector<std::string> kPlayers = {"Ann", "Bob", "Cy"};
const int kScores[] = {4200, 3000, 2000};
constexpr int kNewBest = 4700;
constexpr int kLevelScore = 777;

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Stored {
    std::vector<std::string> players;
    int levelScore = -1;
    // The story table, best first, and the remembered online accounts.
    std::vector<std::pair<std::string, int>> rows;
    std::vector<std::string> accounts;
};

class OddFileNames : public ::testing::TestWithParam<Odd> {
protected:
    OddFileNames() : stateHome_("XDG_STATE_HOME", files_.Path("state")) {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kTestKeyText);
    }
    ~OddFileNames() override {
        CGameSettings::Destroy();
        TSettingsMap::Clear();
    }

    std::string User(const std::string& name) const { return files_.Path("user/" + name); }
    bool IsRegular(const std::string& name) const {
        struct stat info {};
        return lstat(User(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    // A start of the program: a new log in the user folder, then the settings object.
    CGameSettings& Start() {
        InitDebugLog(files_.Path("user").c_str());
        BuildNameIndex();
        CGameSettings::Create(nullptr);
        return *CGameSettings::GetInstance();
    }
    // What the log of this run holds, wherever its lines went.
    std::string Log() const {
        return (IsRegular("logfile.txt") ? files_.Read("user/logfile.txt") : "") + files_.Read("state/kindling.log");
    }

    // Ann, Bob and Cy, each with a level score and a row in the story table; then a second start,
    // so that each previous copy holds all three; Ann's and Bob's online accounts in both score
    // files. With `damaged`, both files are then damaged where their previous copies give back
    // what was lost.
    void Seed(bool damaged) {
        std::filesystem::remove_all(files_.Path("user"));
        std::filesystem::remove_all(files_.Path("outside"));
        std::filesystem::remove_all(files_.Path("state"));
        std::filesystem::create_directories(files_.Path("user"));
        std::filesystem::create_directories(files_.Path("outside"));
        {
            CGameSettings& settings = Start();
            for (std::size_t p = 0; p < kPlayers.size(); ++p) {
                settings.CreateNewUser(kPlayers[p].c_str());
                settings.SetPlayerInt("Level_Score_0_0", 100);
                settings.GetHiscores()->AddLocalScore(kScores[p], true, nullptr, nullptr);
            }
            CGameSettings::Destroy();
            Start().ChangeUsers(0);
            CGameSettings::Destroy();
        }
        TCipher cipher(kTestKeyText);
        SavedHiscoresFile scores("user:hiscore.dat");
        SavedHiscores saved;
        scores.Load(cipher, saved, true);
        saved.accounts["Ann"] = {"ann_online", "secret1"};
        saved.accounts["Bob"] = {"bob_online", "secret2"};
        ASSERT_TRUE(scores.Save(cipher, saved));
        ASSERT_TRUE(scores.Save(cipher, saved));
        if (!damaged) return;
        for (const char* name : {"prefs.dat", "hiscore.dat"}) {
            std::string bytes = files_.Read("user/" + std::string(name));
            bytes[bytes.size() - 20] ^= 0x10;
            files_.Write("user/" + std::string(name), bytes);
        }
    }

    // The odd thing at the name. A FIFO is held open for reading, so that anything written into
    // it can be seen (and no writer waits for a reader).
    void Place(Odd odd, const std::string& name) {
        const std::string path = User(name);
        switch (odd) {
            case Odd::kDirectory:
                std::filesystem::remove(path);
                std::filesystem::create_directories(path);
                files_.Write("user/" + name + "/inside.txt", "not the store's\n");
                break;
            case Odd::kFifo:
                std::filesystem::remove(path);
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                fifo_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
                ASSERT_GE(fifo_, 0);
                break;
            case Odd::kLinkOutside: {
                // What the name held moves outside, or the outside file holds bytes of its own.
                const std::string bytes = IsRegular(name) ? files_.Read("user/" + name) : "a file outside\n";
                outside_ = files_.Path("outside/" + name);
                files_.Write("outside/" + name, bytes);
                ASSERT_EQ(chmod(outside_.c_str(), 0640), 0);
                std::filesystem::remove(path);
                std::filesystem::create_symlink(outside_, path);
                break;
            }
            case Odd::kDanglingLink:
                std::filesystem::remove(path);
                std::filesystem::create_symlink(files_.Path("outside/missing." + name), path);
                break;
            case Odd::kModeZero:
                if (!IsRegular(name)) files_.Write("user/" + name, "stale bytes\n");
                ASSERT_EQ(chmod(path.c_str(), 0), 0);
                break;
        }
        placed_ = FileSnapshot::Of(path);
        if (!outside_.empty()) outsideBefore_ = FileSnapshot::Of(outside_);
    }

    // Bob deleted, then Ann plays on, then the game quits. Players the store could not read are
    // made anew first, as the name dialog makes them.
    void Session() {
        CGameSettings& settings = *CGameSettings::GetInstance();
        DebugLog("the session under test starts");
        for (const std::string& name : kPlayers)
            if (!settings.IsNameInUse(name.c_str())) settings.CreateNewUser(name.c_str());
        for (int user = 0; user < settings.GetUserCount(); ++user)
            if (settings.GetUserName(user) == TString("Bob")) settings.DeleteUser(user);
        for (int user = 0; user < settings.GetUserCount(); ++user)
            if (settings.GetUserName(user) == TString("Ann")) settings.ChangeUsers(user);
        settings.SetPlayerInt("Level_Score_1_0", kLevelScore);
        settings.GetHiscores()->AddLocalScore(kNewBest, true, nullptr, nullptr);
        CGameSettings::Destroy();
    }

    // What a start finds.
    Stored Read() {
        Stored stored;
        CGameSettings& settings = Start();
        for (int user = 0; user < settings.GetUserCount(); ++user) {
            stored.players.push_back(settings.GetUserName(user).CStr());
            if (stored.players.back() == "Ann") stored.levelScore = settings.GetPrefs()->GetInt("Level_Score_1_0", -1, user);
        }
        TNgHiscores& hiscores = *settings.GetHiscores();
        for (int row = 0; row < hiscores.GetNumScores(1); ++row) {
            char name[64] = "";
            int score = 0;
            hiscores.GetScore(1, row, nullptr, name, sizeof name, nullptr, 0, nullptr, &score);
            stored.rows.emplace_back(name, score);
        }
        for (const std::string& player : kPlayers) {
            hiscores.SetParameter(1, player.c_str());
            TString account, password;
            if (hiscores.GetUserAccount(account, password)) stored.accounts.push_back(player);
        }
        CGameSettings::Destroy();
        return stored;
    }

    // Nothing at the name was written into: it is the same thing as placed, or it is gone or
    // replaced; a FIFO was fed nothing; nothing outside was written, or made through a link.
    void ExpectNothingWrittenThrough(Odd odd, const std::string& name) {
        const FileSnapshot now = FileSnapshot::Of(User(name));
        if (now.node == placed_.node) {
            EXPECT_EQ(now, placed_) << name << " was written into";
        }
        if (fifo_ >= 0) {
            char byte = 0;
            EXPECT_LE(read(fifo_, &byte, 1), 0) << "bytes were written into the FIFO at " << name;
            close(fifo_);
            fifo_ = -1;
        }
        if (!outside_.empty()) {
            EXPECT_EQ(FileSnapshot::Of(outside_), outsideBefore_) << "the file outside was written";
        }
        if (odd == Odd::kDanglingLink) {
            EXPECT_FALSE(std::filesystem::exists(files_.Path("outside/missing." + name))) << "made through the link";
        }
        if (odd == Odd::kDirectory) {
            EXPECT_EQ(files_.Read("user/" + name + "/inside.txt"), "not the store's\n") << name;
        }
    }

    void RunCase(Odd odd, const std::string& name) {
        SCOPED_TRACE(name);
        const bool damagedNames = name.find(".damaged") != std::string::npos;
        Seed(damagedNames);
        if (name != "logfile.txt") Place(odd, name);
        InitDebugLog(files_.Path("user").c_str());
        if (name == "logfile.txt") Place(odd, name);
        BuildNameIndex();
        CGameSettings::Create(nullptr);
        Session();
        const std::string log = Log();
        ExpectNothingWrittenThrough(odd, name);

        // A file in use is never one that cannot be taken: with a link, the file it leads to; a
        // link that leads nowhere is no file yet.
        const bool refused = odd != Odd::kLinkOutside && odd != Odd::kDanglingLink;
        const bool profileRefused = name == "prefs.dat" && refused;
        const bool scoresRefused = name == "hiscore.dat" && refused;
        EXPECT_NE(log.find("the session under test starts"), std::string::npos) << "the log line went nowhere";
        if (!profileRefused) {
            EXPECT_EQ(log.find("Could not save user:prefs.dat ("), std::string::npos) << log;
        }
        if (!scoresRefused) {
            EXPECT_EQ(log.find("Could not save user:hiscore.dat ("), std::string::npos) << log;
        }
        EXPECT_EQ(log.find(".tmp"), std::string::npos) << "a temporary name could not be had\n" << log;
        if (profileRefused) {
            EXPECT_EQ(Count(log, "the game starts without its players, and nothing is written over it this session"), 1u)
                << log;
        }
        if (scoresRefused) {
            EXPECT_EQ(Count(log, "local scores start empty, and nothing is written over it this session"), 1u) << log;
        }
        if (StartsWith(name, "prefs.dat.previous") || StartsWith(name, "hiscore.dat.previous")) {
            const std::string copy = name.substr(0, name.find(".previous") + 9);
            EXPECT_LE(Count(log, "user:" + copy + " "), 1u) << "one line a session\n" << log;
            if (odd == Odd::kDirectory && name == copy) {
                EXPECT_EQ(Count(log, "user:" + copy + " is a directory (rename: Is a directory): no previous copy is "
                                     "kept this session"),
                          1u)
                    << log;
            }
        }
        if (damagedNames) {
            const std::string file = name.substr(0, name.find(".damaged"));
            const bool taken = name == file + ".damaged";
            EXPECT_EQ(Count(log, "; it is kept as user:" + file + (taken ? ".damaged.2" : ".damaged")), 1u) << log;
        }

        // The next start.
        const Stored after = Read();
        if (profileRefused) {
            EXPECT_EQ(after.players, std::vector<std::string>{});
        } else {
            EXPECT_EQ(after.players, (std::vector<std::string>{"Ann", "Cy"})) << "the deletion is kept";
            EXPECT_EQ(after.levelScore, kLevelScore) << "the progress after the deletion is kept";
        }
        if (name == "hiscore.dat" && odd == Odd::kDanglingLink) {
            // No file yet: only this session's scores.
            EXPECT_EQ(after.rows, (std::vector<std::pair<std::string, int>>{{"Ann", kNewBest}}));
            EXPECT_EQ(after.accounts, std::vector<std::string>{});
        } else if (!scoresRefused) {
            EXPECT_EQ(after.rows, (std::vector<std::pair<std::string, int>>{{"Ann", kNewBest}, {"Cy", 2000}}));
            EXPECT_EQ(after.accounts, std::vector<std::string>{"Ann"});
        }
        EXPECT_EQ(Read().players, after.players) << "the first start changed nothing";

        // Both files cut to nothing: whatever their previous copies give back, Bob is not in it.
        if (!profileRefused && IsRegular("prefs.dat")) files_.Write("user/prefs.dat", "");
        if (!scoresRefused && IsRegular("hiscore.dat")) files_.Write("user/hiscore.dat", "");
        const Stored crashed = Read();
        EXPECT_EQ(std::count(crashed.players.begin(), crashed.players.end(), "Bob"), 0) << "Bob came back";
        for (const auto& [player, score] : crashed.rows) EXPECT_NE(player, "Bob") << "Bob's row came back";
        EXPECT_EQ(std::count(crashed.accounts.begin(), crashed.accounts.end(), "Bob"), 0) << "Bob's account came back";
        if (!profileRefused && IsRegular("prefs.dat.previous")) {
            EXPECT_EQ(crashed.players, (std::vector<std::string>{"Ann", "Cy"})) << "the previous copy gave them back";
        }
    }

    TemporaryFilesInMemory inMemory_;
    ScratchFileSystem files_;
    EnvironmentValue stateHome_;
    FileSnapshot placed_;
    std::string outside_;
    FileSnapshot outsideBefore_;
    int fifo_ = -1;
};

TEST_P(OddFileNames, NothingIsWrittenThroughAndNoSaveStops) {
    const Odd odd = GetParam();
    // Root may read and write any file: here it may not, so that mode 000 stops it as it stops a player.
    const FileModesHold modes;
    if (odd == Odd::kModeZero && !modes.Holds())
        GTEST_SKIP() << "running as root, whose right to read and write any file cannot be set aside here";
    for (const char* name : kNames) {
        outside_.clear();
        RunCase(odd, name);
        if (HasFailure()) return;
    }
}

std::string OddName(const ::testing::TestParamInfo<Odd>& info) {
    static const char* const names[] = {"Directory", "Fifo", "LinkToAFileOutside", "DanglingLink", "ModeZero"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryName, OddFileNames,
                         ::testing::Values(Odd::kDirectory, Odd::kFifo, Odd::kLinkOutside, Odd::kDanglingLink,
                                           Odd::kModeZero),
                         OddName);

}  // namespace

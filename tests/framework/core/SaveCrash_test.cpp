// A save that fails, or a program that dies, at each step of a save: the profile and its previous
// copy are each left whole, old or new (the copy, when it had to lose a player, maybe removed), a
// failing step of the copy never stops the profile's own save, and the next start finds every
// player, even when the profile is then found damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FailingDiskWrites.h"
#include "FileTestSupport.h"
#include "framework/core/PrefsChunks.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

namespace {

const char kKeyText[] = "S4veCr4shKey";
const std::vector<std::string> kNames = {"Ann", "Bob", "Cy"};

// Each player's name and level, as a file holds them; none when the file is not whole.
std::optional<std::vector<std::string>> Players(const std::string& bytes) {
    TCipher cipher(kKeyText);
    prefs_chunks::Installs installs;
    const prefs_chunks::ReadResult read =
        prefs_chunks::ReadChunks(bytes, cipher, prefs_chunks::ReadOptions{"/games/boutique", {"name"}}, installs);
    if (!read.damage.empty() || !read.sealed) return std::nullopt;
    std::vector<std::string> players;
    const prefs_chunks::Users& users = installs["/games/boutique"];
    for (std::size_t u = 1; u < users.size(); ++u)
        players.push_back(std::string(users[u].at("name").c_str()) + " " + users[u].at("level").c_str());
    return players;
}

std::string NameIn(const std::string& player) { return player.substr(0, player.find(' ')); }

std::vector<std::string> At(int level, const std::vector<std::string>& names) {
    std::vector<std::string> players;
    for (const std::string& name : names) players.push_back(name + " " + std::to_string(level));
    return players;
}

class SaveCrash : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kKeyText);
        TSettingsMap::Set("installkey", "/games/boutique");
        BuildNameIndex();
    }
    void TearDown() override { TSettingsMap::Clear(); }

    // Every player at `level`, saved; false when the save failed.
    static bool SaveAt(TPrefs& prefs, int level) {
        for (std::size_t p = 0; p < kNames.size(); ++p) {
            if (prefs.GetUserCount() <= int(p)) prefs.SetString("name", kNames[p].c_str(), int(p), false);
            prefs.SetInt("level", level, int(p), false);
        }
        return prefs.Save();
    }

    // Two saves made: the profile at level 2, its previous copy at level 1.
    void TwoSaves() {
        std::filesystem::remove_all(files_.Path("user"));
        std::filesystem::create_directories(files_.Path("user"));
        TPrefs first(true);
        ASSERT_TRUE(SaveAt(first, 1));
        TPrefs second(true);
        ASSERT_TRUE(SaveAt(second, 2));
        ASSERT_EQ(Players(files_.Read("user/prefs.dat")), At(2, kNames));
        ASSERT_EQ(Players(files_.Read("user/prefs.dat.previous")), At(1, kNames));
    }

    std::vector<std::string> Listed() {
        TPrefs prefs(true, {"name"});
        std::vector<std::string> names;
        for (int u = 0; u < prefs.GetUserCount(); ++u) {
            TString name;
            prefs.GetString(name, "name", "", u);
            names.push_back(name.CStr());
        }
        return names;
    }

    // The save `act` makes, with the disk failing or the program dying at each of its steps.
    // `saved` is what the profile holds after the save.
    template <typename Act, typename Check>
    void EveryStep(const char* what, const std::vector<std::string>& saved, Act act, Check check) {
        TwoSaves();
        std::vector<std::string> steps;
        {
            TPrefs prefs(true, {"name"});
            FailingDiskWrites counting(FailingDiskWrites::Mode::kCount, 0);
            act(prefs);
            steps = counting.Steps();
        }
        ASSERT_GE(steps.size(), 8u) << what;
        for (const auto mode : {FailingDiskWrites::Mode::kFail, FailingDiskWrites::Mode::kCrash}) {
            for (std::size_t step = 1; step <= steps.size(); ++step) {
                const std::string label = std::string(what) + (mode == FailingDiskWrites::Mode::kCrash ? ", dead at " : ", failing at ") +
                                          steps[step - 1];
                TwoSaves();
                {
                    TPrefs prefs(true, {"name"});
                    FailingDiskWrites failing(mode, step);
                    act(prefs);
                }
                const auto profile = Players(files_.Read("user/prefs.dat"));
                // None when it was removed.
                std::optional<std::vector<std::string>> previous;
                if (std::filesystem::exists(files_.Path("user/prefs.dat.previous"))) {
                    previous = Players(files_.Read("user/prefs.dat.previous"));
                    ASSERT_TRUE(previous) << label << ": the previous copy is not whole";
                }
                ASSERT_TRUE(profile) << label << ": the profile is not whole";
                const bool crashed = mode == FailingDiskWrites::Mode::kCrash;
                // A step of the copy's own that fails never stops the profile's save.
                if (!crashed && steps[step - 1].find("previous") != std::string::npos) {
                    EXPECT_EQ(*profile, saved) << label << ": the save stopped because of its copy";
                }
                check(label, crashed, *profile, previous);
                if (mode == FailingDiskWrites::Mode::kFail) {
                    for (const char* left : {"user/prefs.dat.tmp", "user/prefs.dat.previous.tmp"})
                        EXPECT_FALSE(std::filesystem::exists(files_.Path(left))) << label << ": " << left << " left";
                }
                // The next start finds every player the profile holds; and when the profile is
                // then found cut in half, every one the previous copy holds too.
                std::vector<std::string> names, kept;
                for (const std::string& player : *profile) {
                    names.push_back(NameIn(player));
                    for (const std::string& before : previous.value_or(std::vector<std::string>{}))
                        if (NameIn(before) == names.back()) kept.push_back(names.back());
                }
                EXPECT_EQ(Listed(), names) << label;
                const std::string whole = files_.Read("user/prefs.dat");
                files_.Write("user/prefs.dat", whole.substr(0, whole.size() / 2));
                const std::vector<std::string> listed = Listed();
                for (const std::string& name : kept)
                    EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1) << label << ", then cut in half: " << name;
            }
        }
    }

    ScratchFileSystem files_;
};

TEST_F(SaveCrash, ASaveLeavesTheProfileAndItsPreviousCopyWholeAtEveryStep) {
    EveryStep(
        "a save", At(3, kNames), [](TPrefs& prefs) { SaveAt(prefs, 3); },
        [](const std::string& label, bool crashed, const std::vector<std::string>& profile,
           const std::optional<std::vector<std::string>>& previous) {
            // Old or new, each. A previous copy that could not be written stays as it was and the
            // save goes on; a program that died after the profile was written had written the copy.
            ASSERT_TRUE(previous) << label << ": the previous copy is gone";
            EXPECT_TRUE(profile == At(2, kNames) || profile == At(3, kNames)) << label;
            EXPECT_TRUE(*previous == At(1, kNames) || *previous == At(2, kNames)) << label;
            if (crashed && profile == At(3, kNames)) {
                EXPECT_EQ(*previous, At(2, kNames)) << label;
            }
        });
}

// After a player is deleted the previous copy is written anew without them, before the profile;
// where that fails, it is removed.
TEST_F(SaveCrash, APlayerDeletedNeverComesBackFromThePreviousCopyAtAnyStep) {
    EveryStep(
        "a save after Bob left", At(2, {"Ann", "Cy"}),
        [](TPrefs& prefs) {
            prefs.DeleteUser(1);
            prefs.Save();
        },
        [](const std::string& label, bool, const std::vector<std::string>& profile,
           const std::optional<std::vector<std::string>>& previous) {
            EXPECT_TRUE(profile == At(2, kNames) || profile == At(2, {"Ann", "Cy"})) << label;
            EXPECT_TRUE(!previous || *previous == At(1, kNames) || *previous == At(2, {"Ann", "Cy"})) << label;
            if (profile == At(2, {"Ann", "Cy"})) {
                EXPECT_TRUE(!previous || *previous == At(2, {"Ann", "Cy"})) << label << ": Bob can come back";
            }
        });
}

// The folder cannot be flushed after the previous copy took its name: the copy was replaced all
// the same, and the log says so, never that it stayed as it was.
TEST_F(SaveCrash, ACopyWhoseFolderCannotBeFlushedIsNotSaidToStayAsItWas) {
    TwoSaves();
    TPrefs prefs(true, {"name"});
    std::vector<std::string> steps;
    {
        const FailingDiskWrites counting(FailingDiskWrites::Mode::kCount, 0);
        ASSERT_TRUE(SaveAt(prefs, 3));
        steps = counting.Steps();
    }
    const auto copysFlush = std::find(steps.begin(), steps.end(), "rename prefs.dat.previous") + 1;
    ASSERT_TRUE(copysFlush < steps.end() && copysFlush->rfind("sync folder", 0) == 0);
    {
        const FailingDiskWrites failing(FailingDiskWrites::Mode::kFail, std::size_t(copysFlush - steps.begin()) + 1);
        ASSERT_TRUE(SaveAt(prefs, 4));
    }
    EXPECT_EQ(Players(files_.Read("user/prefs.dat.previous")), At(3, kNames));
    EXPECT_EQ(Players(files_.Read("user/prefs.dat")), At(4, kNames));
    const std::string log = files_.Log();
    EXPECT_EQ(log.find("stays as it was"), std::string::npos) << log;
    EXPECT_NE(log.find("user:prefs.dat.previous was saved, but its folder could not be flushed to the disk (sync "
                       "folder: Input/output error)"),
              std::string::npos)
        << log;
}

// A disk on which the previous copy never takes its name, save after save: every save of the
// session still reaches the profile, and the log says once that the copy stays as it was. Before,
// each save logged two lines about it.
TEST_F(SaveCrash, ACopyThatCannotBeKeptIsSaidOnceASession) {
    class CopyNeverRenamed : public DiskWrites {
    public:
        CopyNeverRenamed() { UseDiskWrites(this); }
        ~CopyNeverRenamed() override { UseDiskWrites(nullptr); }
        int Rename(const char* from, const char* to) override {
            if (std::string(to).ends_with("/prefs.dat.previous")) {
                errno = EIO;
                return -1;
            }
            return DiskWrites::Rename(from, to);
        }
    };
    TwoSaves();
    {
        const CopyNeverRenamed disk;
        TPrefs prefs(true, {"name"});
        for (int level = 3; level <= 5; ++level) {
            ASSERT_TRUE(SaveAt(prefs, level));
            EXPECT_EQ(Players(files_.Read("user/prefs.dat")), At(level, kNames));
        }
    }
    EXPECT_EQ(Players(files_.Read("user/prefs.dat.previous")), At(1, kNames));
    const std::string log = files_.Log();
    const std::size_t lines = TimesIn(log, "prefs.dat.previous");
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("Could not save user:prefs.dat.previous (rename: Input/output error); it stays as it was"),
              std::string::npos)
        << log;
}

}  // namespace

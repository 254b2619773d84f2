// Starts of the shipped game where the profile or the saved scores are there but cannot be taken:
// a directory, a FIFO, a file over the cap, a file of another user, a failing disk, a settings.xml
// that lost the key both files are enciphered with. The player is
// told at once, through the OK dialog, that this session's progress will not be saved and why; the
// session goes on (a first player named, the menu, quitting); and afterwards the file is exactly as
// it was found, and the log names it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/core/FailingDiskReads.h"
#include "tests/framework/core/FileSnapshot.h"

namespace {

constexpr const char* kMenu = "scripts/menustate.lua";

std::string UserFile(const char* name) { return std::string(GetUserFolder().CStr()) + "/" + name; }

// Ann and Bob in a window, each with a local score: both files exist as the game writes them.
void SeedPlayersAndScores() {
    CGameSettings::Create(nullptr);
    CGameSettings& settings = *CGameSettings::GetInstance();
    for (const char* name : {"Ann", "Bob"}) {
        settings.CreateNewUser(name);
        settings.GetHiscores()->AddLocalScore(500, true, nullptr, nullptr);
    }
    settings.GetPrefs()->SetInt("fullscreen", 0, -1, true);
    CGameSettings::Destroy();
}

struct Unreadable {
    const char* label;
    // The file refused; with `alsoScores`, the saved scores are refused too.
    const char* file;
    bool alsoScores;
    // Puts what cannot be taken in the file's place, in a window's user folder.
    std::function<void(const std::string& path)> make;
    // The failure a disk gives instead, for what running as root cannot make the system do.
    std::optional<FailingDiskReads::Step> failing;
    int error;
    const char* note;
    const char* logged;
    // The game's settings.xml lost its "encryptionkey"; the files were written before, with it.
    bool settingsWithoutKey = false;
};

// The shipped assets but for a settings.xml without its encryption key.
class AssetsWithoutKey {
public:
    AssetsWithoutKey() {
        for (const auto& entry : std::filesystem::directory_iterator(kShippedGameAssets))
            if (entry.path().filename() != "settings.xml")
                std::filesystem::create_symlink(entry.path(), folder_.File(entry.path().filename()));
        std::ifstream in(kShippedGameAssets / "settings.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t from = text.find("<encryptionkey>");
        const std::size_t to = text.find("</encryptionkey>");
        EXPECT_TRUE(from != std::string::npos && to != std::string::npos) << "the shipped settings hold no key";
        if (from != std::string::npos && to != std::string::npos)
            text.erase(from, to + std::strlen("</encryptionkey>") - from);
        std::ofstream(folder_.File("settings.xml"), std::ios::binary) << text;
    }
    std::filesystem::path Path() const { return folder_.Path(); }

private:
    os::TemporaryFolder folder_;
};

void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.label; }

const Unreadable kCases[] = {
    {"Directory",
     "prefs.dat",
     false,
     [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directories(path + "/left");
     },
     {},
     0,
     "Your progress will not be saved this time: prefs.dat is not a file.",
     "is a directory, not a file"},
    {"Fifo",
     "prefs.dat",
     false,
     [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
     },
     {},
     0,
     "Your progress will not be saved this time: prefs.dat is not a file.",
     "is a FIFO, not a file"},
    {"OverTheCap",
     "prefs.dat",
     false,
     [](const std::string& path) { std::filesystem::resize_file(path, TPrefs::kMaxFileBytes + 1); },
     {},
     0,
     "Your progress will not be saved this time: prefs.dat is far too large.",
     "is 16777217 bytes, more than the 16777216 it may hold"},
    {"AnotherUsersFile", "prefs.dat", false, [](const std::string&) {}, FailingDiskReads::Step::kOpen, EACCES,
     "Your progress will not be saved this time: prefs.dat could not be read (Permission denied).",
     "could not be read (Permission denied)"},
    {"AFailingDisk", "prefs.dat", false, [](const std::string&) {}, FailingDiskReads::Step::kRead, EIO,
     "Your progress will not be saved this time: prefs.dat could not be read (Input/output error).",
     "could not be read (Input/output error)"},
    {"BothOnAFailingDisk", "prefs.dat", true, [](const std::string&) {}, FailingDiskReads::Step::kRead, EIO,
     "Your progress will not be saved this time: prefs.dat could not be read (Input/output error). Your scores "
     "will not be saved this time: hiscore.dat could not be read (Input/output error).",
     "could not be read (Input/output error)"},
    {"ScoresOnAFailingDisk", "hiscore.dat", false, [](const std::string&) {}, FailingDiskReads::Step::kRead, EIO,
     "Your scores will not be saved this time: hiscore.dat could not be read (Input/output error).",
     "could not be read (Input/output error)"},
    {"SettingsWithoutKey",
     "prefs.dat",
     true,
     [](const std::string&) {},
     {},
     0,
     "Your progress and scores will not be saved this time: the game's settings file is damaged.",
     "cannot be read: there is no encryption key",
     true},
};

// The whole session: the note, then a first player named when the profile gave none, the menu,
// and quitting; the file as it was found afterwards.
void PlaySession(const Unreadable& c, const std::function<void(const std::string&)>& make) {
    std::optional<AssetsWithoutKey> assetsWithoutKey;
    if (c.settingsWithoutKey) assetsWithoutKey.emplace();
    GameRun run(assetsWithoutKey ? assetsWithoutKey->Path() : kShippedGameAssets);
    GameDriver game(run);
    const bool profile = std::string(c.file) == "prefs.dat";
    game.scenario
        .Then(
            "the note", [&] { return game.Settled("ok_dialog"); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("ok_title"), "Progress not saved");
                EXPECT_EQ(GameDriver::TextOf("ok_body"), c.note);
                EXPECT_TRUE(run.Click("ok"));
            })
        .Then(
            profile ? "the name dialog" : "the menu",
            [&] { return game.Settled(profile ? "entername_dialog" : kMenu); },
            [&] {
                if (!profile) return;
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type("Zed");
            })
        .Then(
            "the name typed", [&] { return !profile || GameDriver::TextOf("nameedit") == "Zed"; },
            [&] {
                if (profile) {
                    EXPECT_TRUE(run.Click("enterok"));
                }
            })
        .Then(
            "the menu's greeting", [&] { return game.Settled(kMenu); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("welcome"), profile ? "Welcome, Zed!" : "Welcome, Bob!");
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    FileSnapshot before, after, scoresBefore, scoresAfter;
    std::string path;
    const int code = run.Run([&](TPlatform& platform) {
        if (c.settingsWithoutKey) TSettingsMap::Set("encryptionkey", story_round::ShippedEncryptionKey().c_str());
        SeedPlayersAndScores();
        if (c.settingsWithoutKey) TSettingsMap::Set("encryptionkey", "");
        path = UserFile(c.file);
        make(path);
        before = FileSnapshot::Of(path);
        scoresBefore = FileSnapshot::Of(UserFile("hiscore.dat"));
        std::optional<FailingDiskReads> disk;
        std::vector<std::string> refused{std::string("/") + c.file};
        if (c.alsoScores) refused.push_back("/hiscore.dat");
        if (c.failing) disk.emplace(refused, *c.failing, c.error);
        const int result = GameMain(&platform, "");
        disk.reset();
        after = FileSnapshot::Of(path);
        scoresAfter = FileSnapshot::Of(UserFile("hiscore.dat"));
        return result;
    });
    game.ExpectCleanEnd(code);
    // The log shows what the game made of the file.
    if (::testing::Test::HasFailure()) std::cerr << "log:\n" << run.Log();
    EXPECT_TRUE(before.Exists());
    EXPECT_EQ(after, before) << c.file << " was written over";
    if (c.alsoScores) {
        EXPECT_EQ(scoresAfter, scoresBefore) << "hiscore.dat was written over";
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    const std::string log = run.Log();
    EXPECT_EQ(story_round::Occurrences(log, std::string("user:") + c.file + " (" + path + ") " + c.logged), 1u) << log;
    EXPECT_EQ(story_round::Occurrences(log, "nothing is written over it this session"), c.alsoScores ? 2u : 1u) << log;
    if (c.settingsWithoutKey) {
        EXPECT_EQ(story_round::Occurrences(log, "settings.xml holds no \"encryptionkey\""), 1u) << log;
    }
    game.ExpectShotsDistinct();
    const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / "unsaved";
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(game.shots.empty());
    EXPECT_TRUE(tour::SavePicture(folder / (std::string(c.label) + ".png"), game.shots[0].pixels));
}

class ProfileLeftAsFound : public ::testing::TestWithParam<Unreadable> {};

TEST_P(ProfileLeftAsFound, ThePlayerIsToldAndTheFileIsNeverWrittenOver) { PlaySession(GetParam(), GetParam().make); }

INSTANTIATE_TEST_SUITE_P(Files, ProfileLeftAsFound, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.label; });

TEST(ProfileLeftAsFoundByPermissions, AProfileItsOwnerMayNotRead) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, who may read any file: a failing disk stands for it";
    const Unreadable c{"ModeZero",
                       "prefs.dat",
                       false,
                       nullptr,
                       {},
                       0,
                       "Your progress will not be saved this time: prefs.dat could not be read (Permission denied).",
                       "could not be read (Permission denied)"};
    PlaySession(c, [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); });
}

}  // namespace

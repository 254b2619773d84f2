#include "framework/online/SavedHiscores.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/framework/core/FailingDiskWrites.h"
#include "tests/framework/core/FileTestSupport.h"

namespace {

const char kKeyText[] = "Qm7tZp2LxW9c";

HiscoreEntry Row(int rank, int score, const char* name, const char* guid, bool submitted) {
    HiscoreEntry entry;
    entry.rank = rank;
    entry.score = score;
    entry.name = name;
    entry.guid = guid;
    entry.submitted = submitted;
    return entry;
}

SavedHiscores Sample() {
    SavedHiscores saved;
    saved.accounts["Ann"] = {"ann\"&<'\xE9", "pass word"};
    HiscoreTable& story = saved.tables["story"];
    story.name = "story";
    story.entries.push_back(Row(1, 900, "Ann", "0123456789abcdef0123456789abcdef", true));
    story.entries.back().gameData = "level=3";
    story.entries.back().serverData = "<extra id=\"1\"/>";
    story.entries.back().version = "1.0.0.0";
    story.entries.push_back(Row(2, 800, "", "", false));
    saved.tables["easy"].name = "easy";
    return saved;
}

std::string Decrypt(const std::string& bytes) {
    TCipher cipher(kKeyText);
    const int size = cipher.Decrypt(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, false);
    if (size < 0) return "<does not decipher>";
    std::string plain(static_cast<std::size_t>(size), '\0');
    cipher.Decrypt(bytes.data(), static_cast<int>(bytes.size()), plain.data(), size, false);
    return plain;
}

void ExpectSample(const SavedHiscores& loaded) {
    ASSERT_EQ(loaded.accounts.size(), 1u);
    EXPECT_EQ(loaded.accounts.at("Ann").name, TString("ann\"&<'\xE9"));
    EXPECT_EQ(loaded.accounts.at("Ann").password, TString("pass word"));
    ASSERT_EQ(loaded.tables.size(), 2u);
    EXPECT_TRUE(loaded.tables.at("easy").entries.empty());
    const auto& rows = loaded.tables.at("story").entries;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[0].name, TString("Ann"));
    EXPECT_EQ(rows[0].guid, TString("0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(rows[0].submitted);
    EXPECT_EQ(rows[0].gameData, TString("level=3"));
    EXPECT_EQ(rows[0].serverData, TString("<extra id=\"1\"/>"));
    EXPECT_EQ(rows[0].version, TString("1.0.0.0"));
    EXPECT_TRUE(rows[0].anonymous);
    EXPECT_EQ(rows[1].score, 800);
    EXPECT_FALSE(rows[1].submitted);
}

TEST(SavedHiscores, ChecksumFoldsEveryByteIntoFour) {
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 0x80};
    EXPECT_EQ(SavedHiscoresChecksum(bytes, 0), 0u);
    EXPECT_EQ(SavedHiscoresChecksum(bytes, 4), 0x04030201u);
    EXPECT_EQ(SavedHiscoresChecksum(bytes, 6), 0x04038204u);
}

TEST(SavedHiscores, FileIsTheEncipheredTextWithItsNulThenAnEightByteChecksumBlock) {
    TCipher cipher(kKeyText);
    const std::string file = EncodeSavedHiscores(Sample(), cipher);
    const std::string text = SavedHiscoresText(Sample());
    ASSERT_GT(file.size(), 8u);
    const std::string body = file.substr(0, file.size() - 8);
    EXPECT_EQ(body.size() % 8, 0u);

    EXPECT_EQ(Decrypt(body), text + '\0');
    const std::string trailer = Decrypt(file.substr(file.size() - 8));
    ASSERT_EQ(trailer.size(), 4u);
    const std::uint32_t sum = SavedHiscoresChecksum(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    EXPECT_EQ(trailer, std::string({char(sum), char(sum >> 8), char(sum >> 16), char(sum >> 24)}));

    // The text: the declaration, the accounts, then one element per table with its rows; empty
    // texts are left out, and the attributes come in this order.
    const std::string& plain = text;
    EXPECT_EQ(plain.rfind("<?xml version=\"1.0\"?>\n<user", 0), 0u);
    std::size_t at = plain.find("<row");
    for (const char* attribute : {"rank=\"1\"", "score=\"900\"", "submit=\"1\"", "guid=", "name=\"Ann\"", "gameData=",
                                  "serverData=", "version=\"1.0.0.0\""}) {
        const std::size_t next = plain.find(attribute, at);
        ASSERT_NE(next, std::string::npos) << attribute;
        at = next;
    }
    const std::string secondRow = plain.substr(plain.find("<row", plain.find("<row") + 1));
    EXPECT_EQ(secondRow.find("guid="), std::string::npos);
    EXPECT_EQ(secondRow.find("name="), std::string::npos);
    EXPECT_NE(secondRow.find("submit=\"0\""), std::string::npos);

    SavedHiscores loaded;
    ASSERT_EQ(DecodeSavedHiscores(file, cipher, loaded), SavedHiscoresRead::kLoaded);
    ExpectSample(loaded);
}

TEST(SavedHiscores, AtMost500RowsOfATableAreRead) {
    SavedHiscores saved;
    HiscoreTable& table = saved.tables["story"];
    table.name = "story";
    for (int i = 0; i < 600; ++i) table.entries.push_back(Row(i + 1, 10000 - i, "Ann", "", false));
    TCipher cipher(kKeyText);
    SavedHiscores loaded;
    ASSERT_EQ(DecodeSavedHiscores(EncodeSavedHiscores(saved, cipher), cipher, loaded), SavedHiscoresRead::kLoaded);
    ASSERT_EQ(loaded.tables.at("story").entries.size(), 500u);
    EXPECT_EQ(loaded.tables.at("story").entries.back().score, 9501);
}

class SavedHiscoresFileTest : public ::testing::Test {
protected:
    std::string Stored() const { return files_.Read("user/hiscore.dat"); }
    mode_t Mode(const std::string& relative) const {
        struct stat info {};
        stat(files_.Path(relative).c_str(), &info);
        return info.st_mode & 0777;
    }

    // The sample saved twice through the service's file: the previous copy holds it too.
    void SaveSampleTwice() {
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores none;
        file.Load(cipher_, none, true);
        ASSERT_TRUE(file.Save(cipher_, Sample()));
        ASSERT_TRUE(file.Save(cipher_, Sample()));
    }

    TCipher cipher_{kKeyText};
    ScratchFileSystem files_;
};

TEST_F(SavedHiscoresFileTest, SavedFileIsForItsOwnerOnlyAndLoadsBack) {
    ASSERT_TRUE(SaveSavedHiscores("user:hiscore.dat", cipher_, Sample()));
    EXPECT_EQ(Mode("user/hiscore.dat"), 0600u) << "it holds passwords";
    SavedHiscores loaded;
    LoadSavedHiscores("user:hiscore.dat", cipher_, loaded, true);
    ExpectSample(loaded);
    EXPECT_EQ(files_.Log().find("Checksum"), std::string::npos);
}

TEST_F(SavedHiscoresFileTest, DamagedFilesLoadNothingAndAreKept) {
    ASSERT_TRUE(SaveSavedHiscores("user:hiscore.dat", cipher_, Sample()));
    const std::string good = Stored();
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    files_.Write("user/hiscore.dat", flipped);

    SavedHiscores loaded;
    LoadSavedHiscores("user:hiscore.dat", cipher_, loaded, true);
    EXPECT_TRUE(loaded.accounts.empty());
    EXPECT_TRUE(loaded.tables.empty());
    EXPECT_NE(files_.Log().find("HiScores: Checksum did not match! Ignoring saved score data."), std::string::npos);
    EXPECT_EQ(files_.Read("user/hiscore.dat.damaged"), flipped);
    EXPECT_EQ(Mode("user/hiscore.dat.damaged"), 0600u);

    // Under another key the checksum block itself does not decipher.
    TCipher otherKey("Zz9yXx8wVv7u");
    files_.Write("user/hiscore.dat", good);
    LoadSavedHiscores("user:hiscore.dat", otherKey, loaded, true);
    EXPECT_TRUE(loaded.tables.empty());
    EXPECT_EQ(files_.Read("user/hiscore.dat.damaged.2"), good);
}

TEST_F(SavedHiscoresFileTest, TinyAndHugeFilesAreIgnored) {
    for (const std::string& bytes : {std::string(), std::string("12345678")}) {
        files_.Write("user/hiscore.dat", bytes);
        SavedHiscores loaded;
        LoadSavedHiscores("user:hiscore.dat", cipher_, loaded, true);
        EXPECT_TRUE(loaded.tables.empty());
    }
    EXPECT_EQ(files_.Log().find("Checksum"), std::string::npos) << "too short to be damaged";

    files_.Write("user/hiscore.dat", std::string(4 * 1024 * 1024 + 1, 'x'));
    SavedHiscores loaded;
    EXPECT_EQ(LoadSavedHiscores("user:hiscore.dat", cipher_, loaded, true).cause, StoreRefusal::Cause::kTooLarge);
    EXPECT_TRUE(loaded.tables.empty());
    EXPECT_NE(files_.Log().find("is 4194305 bytes, more than the 4194304 it may hold"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/hiscore.dat.damaged")));
}

// The file as the hiscore service keeps it: each save keeps the good file it replaces as
// "hiscore.dat.previous", and a damaged file's scores and accounts come from that copy.
TEST_F(SavedHiscoresFileTest, ADamagedFileTakesTheScoresOfItsPreviousCopy) {
    SavedHiscores later = Sample();
    later.tables["story"].entries.push_back(Row(3, 700, "Bob", "", false));
    {
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores none;
        file.Load(cipher_, none, true);
        ASSERT_TRUE(file.Save(cipher_, Sample()));
        EXPECT_FALSE(std::filesystem::exists(files_.Path("user/hiscore.dat.previous"))) << "nothing to keep yet";
        ASSERT_TRUE(file.Save(cipher_, later));
    }
    const std::string previous = files_.Read("user/hiscore.dat.previous");
    EXPECT_EQ(Mode("user/hiscore.dat.previous"), 0600u) << "it holds passwords";
    for (const std::string& damaged : {Stored().substr(0, 40), std::string()}) {
        files_.Write("user/hiscore.dat", damaged);
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores loaded;
        file.Load(cipher_, loaded, true);
        ExpectSample(loaded);
        EXPECT_NE(files_.Log().find("HiScores: the local scores and accounts were taken from "
                                    "user:hiscore.dat.previous, saved "),
                  std::string::npos);
        // The damaged file never becomes the previous copy; the file this run writes does.
        ASSERT_TRUE(file.Save(cipher_, loaded));
        EXPECT_EQ(files_.Read("user/hiscore.dat.previous"), previous);
        const std::string written = Stored();
        ASSERT_TRUE(file.Save(cipher_, later));
        EXPECT_EQ(files_.Read("user/hiscore.dat.previous"), written);
        files_.Write("user/hiscore.dat.previous", previous);
    }

    // A previous copy that is damaged too gives nothing.
    files_.Write("user/hiscore.dat", "damaged beyond the trailer");
    std::string flipped = previous;
    flipped[flipped.size() / 2] ^= 0x10;
    files_.Write("user/hiscore.dat.previous", flipped);
    SavedHiscoresFile file("user:hiscore.dat");
    SavedHiscores loaded;
    file.Load(cipher_, loaded, true);
    EXPECT_TRUE(loaded.tables.empty());
}

// A player deleted (or whose account is forgotten) leaves the previous copy too, so a damaged file
// never brings them back.
TEST_F(SavedHiscoresFileTest, AForgottenPlayerNeverComesBackFromThePreviousCopy) {
    for (const bool rows : {true, false}) {
        SaveSampleTwice();
        {
            SavedHiscoresFile file("user:hiscore.dat");
            SavedHiscores saved;
            file.Load(cipher_, saved, true);
            ForgetPlayerIn(saved, "Ann", rows);
            file.Forget(cipher_, "Ann", rows);
            ASSERT_TRUE(file.Save(cipher_, saved));
        }
        files_.Write("user/hiscore.dat", "cut");
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores loaded;
        file.Load(cipher_, loaded, true);
        EXPECT_EQ(loaded.accounts.count("Ann"), 0u);
        ASSERT_EQ(loaded.tables.count("story"), 1u);
        EXPECT_EQ(loaded.tables.at("story").entries.size(), rows ? 1u : 2u);
    }
}

// A damaged file whose readable part holds scores of its own is not given the scores and accounts
// of a copy that holds none of them (one copied in from another machine): one line says so. Its
// own older copy is taken. Before, any copy that read whole was taken, its accounts with it.
TEST_F(SavedHiscoresFileTest, OnlyTheFilesOwnCopyIsTaken) {
    SavedHiscores elsewhere;
    elsewhere.accounts["Ann"] = {"someone else", "their password"};
    elsewhere.tables["story"].name = "story";
    elsewhere.tables["story"].entries.push_back(Row(1, 99999, "Ann", "fedcba9876543210fedcba9876543210", false));
    for (const bool own : {false, true}) {
        SaveSampleTwice();
        if (!own) {
            TCipher cipher(kKeyText);
            files_.Write("user/hiscore.dat.previous", EncodeSavedHiscores(elsewhere, cipher));
        }
        // The checksum block damaged: every score and account of the text can still be read.
        std::string damaged = Stored();
        damaged.back() ^= 0x01;
        files_.Write("user/hiscore.dat", damaged);
        InitDebugLog(files_.Path("log").c_str());
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores loaded;
        file.Load(cipher_, loaded, true);
        const std::string log = files_.Log();
        if (own) {
            ExpectSample(loaded);
        } else {
            EXPECT_TRUE(loaded.accounts.empty());
            EXPECT_TRUE(loaded.tables.empty());
            EXPECT_NE(log.find("HiScores: user:hiscore.dat.previous, saved "), std::string::npos) << log;
            EXPECT_NE(log.find("shares no score and no account with user:hiscore.dat: it is not this file's older "
                               "copy, and nothing is taken from it"),
                      std::string::npos)
                << log;
        }
        std::filesystem::remove(files_.Path("user/hiscore.dat.damaged"));
    }
}

// A damaged file beside a previous copy that cannot be taken (a directory, a FIFO, one its owner
// may not read, one not whole): the scores start empty, and one line names the copy and why.
// Before, a copy that could not be read was passed over without a word.
TEST_F(SavedHiscoresFileTest, APreviousCopyThatCannotBeTakenIsNamedOnce) {
    const FileModesHold modes;
    SaveSampleTwice();
    const std::string copy = files_.Path("user/hiscore.dat.previous");
    const std::string good = files_.Read("user/hiscore.dat.previous");
    std::string damaged = Stored();
    damaged.back() ^= 0x01;
    const struct {
        const char* what;
        std::function<void()> place;
        const char* line;
    } cases[] = {
        {"a directory", [&] { std::filesystem::create_directory(copy); },
         "HiScores: user:hiscore.dat.previous is a directory, not a file, so nothing is taken from it"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(copy.c_str(), 0600), 0); },
         "HiScores: user:hiscore.dat.previous is a FIFO, not a file, so nothing is taken from it"},
        {"unreadable",
         [&] {
             files_.Write("user/hiscore.dat.previous", good);
             ASSERT_EQ(chmod(copy.c_str(), 0), 0);
         },
         "HiScores: user:hiscore.dat.previous could not be read (Permission denied), so nothing is taken from it"},
        {"not whole", [&] { files_.Write("user/hiscore.dat.previous", good.substr(0, good.size() / 2)); },
         "HiScores: user:hiscore.dat.previous is not whole either, so nothing is taken from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "unreadable" && !modes.Holds()) continue;
        std::filesystem::remove_all(copy);
        c.place();
        files_.Write("user/hiscore.dat", damaged);
        InitDebugLog(files_.Path("log").c_str());
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores loaded;
        file.Load(cipher_, loaded, true);
        EXPECT_TRUE(loaded.accounts.empty());
        EXPECT_TRUE(loaded.tables.empty());
        const std::string log = files_.Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        const std::size_t lines = TimesIn(log, "hiscore.dat.previous");
        EXPECT_EQ(lines, 1u) << log;
    }
}

// A player forgotten, and the previous copy cannot be written without them: the file is saved all
// the same, and the copy is removed; a copy that is a directory is given up for the session. One
// line says which. Before, the save stopped there, and so did every later one.
TEST_F(SavedHiscoresFileTest, ACopyThatCannotLoseAPlayerNeverStopsTheSave) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "a failing disk");
        std::filesystem::remove_all(files_.Path("user/hiscore.dat.previous"));
        SaveSampleTwice();
        InitDebugLog(files_.Path("log").c_str());
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores saved;
        file.Load(cipher_, saved, true);
        if (directory) {
            std::filesystem::remove(files_.Path("user/hiscore.dat.previous"));
            std::filesystem::create_directory(files_.Path("user/hiscore.dat.previous"));
        }
        ForgetPlayerIn(saved, "Ann", true);
        file.Forget(cipher_, "Ann", true);
        {
            std::optional<FailingDiskWrites> failing;
            if (!directory) failing.emplace(FailingDiskWrites::Mode::kFail, 1);
            ASSERT_TRUE(file.Save(cipher_, saved));
        }
        saved.tables["story"].entries.front().score = 850;
        ASSERT_TRUE(file.Save(cipher_, saved)) << "the next save too";
        SavedHiscores stored;
        ASSERT_EQ(DecodeSavedHiscores(Stored(), cipher_, stored), SavedHiscoresRead::kLoaded);
        EXPECT_EQ(stored.accounts.count("Ann"), 0u);
        EXPECT_EQ(stored.tables.at("story").entries.size(), 1u);
        const std::string log = files_.Log();
        if (directory) {
            EXPECT_TRUE(std::filesystem::is_directory(files_.Path("user/hiscore.dat.previous")));
            EXPECT_NE(log.find("HiScores: user:hiscore.dat.previous is a directory (rename: Is a directory): no previous "
                               "copy is kept this session"),
                      std::string::npos)
                << log;
        } else {
            EXPECT_NE(log.find("HiScores: user:hiscore.dat.previous could not be written without the player who left "
                               "(create: Input/output error), so it was removed"),
                      std::string::npos)
                << log;
            // The save after it keeps the file it replaces, which holds no Ann.
            SavedHiscores previous;
            ASSERT_EQ(DecodeSavedHiscores(files_.Read("user/hiscore.dat.previous"), cipher_, previous),
                      SavedHiscoresRead::kLoaded);
            EXPECT_EQ(previous.accounts.count("Ann"), 0u);
        }
        const std::size_t lines = TimesIn(log, "hiscore.dat.previous");
        EXPECT_EQ(lines, 1u) << "one line\n" << log;
    }
}

// A player forgotten, with the disk failing or the program dying at each step of the save that
// follows: the file and its previous copy are each whole (the copy maybe removed), and whenever
// the file no longer holds Ann, the copy does not either, so that a file cut to nothing at the
// next start never brings her account or her rows back.
TEST_F(SavedHiscoresFileTest, AForgottenPlayerNeverComesBackAtAnyStepOfTheSave) {
    auto forgetAnn = [&] {
        SavedHiscoresFile file("user:hiscore.dat");
        SavedHiscores saved;
        file.Load(cipher_, saved, true);
        ForgetPlayerIn(saved, "Ann", true);
        file.Forget(cipher_, "Ann", true);
        file.Save(cipher_, saved);
    };
    auto holdsAnn = [&](const std::string& bytes) {
        SavedHiscores saved;
        EXPECT_EQ(DecodeSavedHiscores(bytes, cipher_, saved), SavedHiscoresRead::kLoaded) << "not whole";
        return saved.accounts.count("Ann") > 0;
    };
    SaveSampleTwice();
    std::vector<std::string> steps;
    {
        const FailingDiskWrites counting(FailingDiskWrites::Mode::kCount, 0);
        forgetAnn();
        steps = counting.Steps();
    }
    ASSERT_GE(steps.size(), 10u);
    for (const auto mode : {FailingDiskWrites::Mode::kFail, FailingDiskWrites::Mode::kCrash}) {
        for (std::size_t step = 1; step <= steps.size(); ++step) {
            SCOPED_TRACE(std::string(mode == FailingDiskWrites::Mode::kCrash ? "dead at " : "failing at ") +
                         steps[step - 1]);
            std::filesystem::remove(files_.Path("user/hiscore.dat.previous"));
            SaveSampleTwice();
            {
                const FailingDiskWrites failing(mode, step);
                forgetAnn();
            }
            const bool fileHolds = holdsAnn(Stored());
            const bool copyThere = std::filesystem::exists(files_.Path("user/hiscore.dat.previous"));
            const bool copyHolds = copyThere && holdsAnn(files_.Read("user/hiscore.dat.previous"));
            if (!fileHolds) {
                EXPECT_FALSE(copyHolds) << "Ann can come back from the copy";
            }
            // A step of the copy's own that fails never stops the file's save.
            if (mode == FailingDiskWrites::Mode::kFail && steps[step - 1].find("previous") != std::string::npos) {
                EXPECT_FALSE(fileHolds) << "the save stopped because of its copy";
            }
            files_.Write("user/hiscore.dat", "");
            SavedHiscoresFile file("user:hiscore.dat");
            SavedHiscores loaded;
            file.Load(cipher_, loaded, false);
            if (!fileHolds) {
                EXPECT_EQ(loaded.accounts.count("Ann"), 0u) << "Ann came back";
            }
        }
    }
}

}  // namespace

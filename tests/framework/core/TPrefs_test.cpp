#include "framework/core/TPrefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FailingDiskReads.h"
#include "FailingDiskWrites.h"
#include "FileSnapshot.h"
#include "FileTestSupport.h"
#include "PackBuilder.h"
#include "PrefsChunkList.h"
#include "framework/core/TSettingsMap.h"

namespace {

const char kKeyText[] = "Pr3fsT3stKey";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kKeyText);
        TSettingsMap::Set("installkey", "/Games/Boutique");
        BuildNameIndex();
    }
    void TearDown() override { TSettingsMap::Clear(); }

    std::string PrefsFile() const { return files_.Read("user/prefs.dat"); }

    // A chunk as the store writes it; encrypted unless it is a "USER" chunk.
    static std::string Chunk(const char* tag, const std::string& plain) {
        std::string payload = plain;
        if (std::strcmp(tag, "USER") != 0) {
            TCipher cipher(kKeyText);
            payload.assign(static_cast<std::size_t>(cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, false)), '\0');
            cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), payload.data(), static_cast<int>(payload.size()), false);
        }
        std::string out = tag;
        AppendU32(out, static_cast<std::uint32_t>(payload.size()));
        return out + payload;
    }
    static std::string Key(const std::string& key) { return key + std::string(1, '\0'); }
    static std::string User(unsigned index) { return Chunk("USER", std::string{char(index & 0xFF), char(index >> 8)}); }
    static std::string Pair(const std::string& key, const std::string& value) {
        const std::size_t length = key.size() + 1;
        return Chunk("KVPR", std::string{char(length & 0xFF), char(length >> 8)} + key + std::string(1, '\0') + value);
    }

    ScratchFileSystem files_;
};

TString Get(const TPrefs& prefs, const char* key, int user) {
    TString out;
    prefs.GetString(out, key, "<none>", user);
    return out;
}

TEST_F(PrefsTest, RoundTripWithSeveralUsersAndInstallKeys) {
    {
        TPrefs prefs(true);
        EXPECT_EQ(prefs.GetInstallKey(), TString("/games/boutique"));
        prefs.SetString("curuser", "Ann", -1, false);
        prefs.SetInt("level", 7, 0, false);
        prefs.SetString("name", "Bob", 2, false);
        const std::uint8_t blob[] = {0, 1, 2, 0, 255};
        ASSERT_TRUE(prefs.SetData("blob", blob, sizeof blob, 1, true));
    }
    TSettingsMap::Set("installkey", "/other/copy");
    {
        TPrefs other(true);
        EXPECT_EQ(other.GetUserCount(), 0);
        ASSERT_TRUE(other.SetString("curuser", "Zed", -1, true));
    }
    TSettingsMap::Set("installkey", "/GAMES/Boutique");
    TPrefs back(true);
    EXPECT_EQ(back.GetUserCount(), 3);
    EXPECT_EQ(Get(back, "curuser", -1), TString("Ann"));
    EXPECT_EQ(back.GetInt("level", -1, 0), 7);
    EXPECT_EQ(Get(back, "name", 2), TString("Bob"));
    std::uint8_t blob[5] = {};
    EXPECT_EQ(back.GetData("blob", blob, sizeof blob, 1), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(blob, blob + 5), (std::vector<std::uint8_t>{0, 1, 2, 0, 255}));

    TSettingsMap::Set("installkey", "/other/copy");
    TPrefs otherBack(false);
    EXPECT_EQ(Get(otherBack, "curuser", -1), TString("Zed"));
    EXPECT_EQ(otherBack.GetUserCount(), 0);
}

TEST_F(PrefsTest, UsersGrowOnlyWhenSet) {
    TPrefs prefs(false);
    prefs.SetString("a", "1", 0, false);
    prefs.SetString("b", "2", 1, false);
    EXPECT_EQ(Get(prefs, "a", 5), TString("<none>"));
    EXPECT_EQ(prefs.GetUserCount(), 2);
    EXPECT_EQ(prefs.GetData("a", nullptr, 0, 5), 0) << "absent user";
    EXPECT_EQ(prefs.GetData("zzz", nullptr, 0, 0), -1) << "absent key";
    prefs.SetString("c", "3", 5, false);
    EXPECT_EQ(prefs.GetUserCount(), 6);
    EXPECT_EQ(prefs.GetInt("missing", 42, 0), 42);
}

TEST_F(PrefsTest, ValuesTheFileCouldNotHoldAreRefused) {
    TPrefs prefs(true);
    EXPECT_FALSE(prefs.SetString("a", "1", 1024, true)) << "the loader stops at user index 1024";
    EXPECT_FALSE(prefs.SetString("a", "1", -2, true));
    const std::string huge(4194304, 'x');
    EXPECT_FALSE(prefs.SetData("big", huge.data(), static_cast<int>(huge.size()), -1, true));
    EXPECT_TRUE(prefs.SetString("a", "1", 1023, true));
    TPrefs back(false);
    EXPECT_EQ(back.GetUserCount(), 1024);
    EXPECT_EQ(back.GetData("big", nullptr, 0, -1), -1);
    EXPECT_NE(files_.Log().find("Preference big not stored"), std::string::npos);
}

TEST_F(PrefsTest, GetDataReportsLengthsAndCopiesOnlyWhenItFits) {
    TPrefs prefs(false);
    prefs.SetString("text", "hello", -1, false);
    EXPECT_EQ(prefs.GetData("text", nullptr, 0, -1), 6) << "the NUL is stored";
    char small[5];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(prefs.GetData("text", small, 5, -1), 6);
    EXPECT_EQ(std::string(small, 5), "#####");
    char fits[6];
    EXPECT_EQ(prefs.GetData("text", fits, 6, -1), 0);
    EXPECT_STREQ(fits, "hello");
}

TEST_F(PrefsTest, DeleteUserMovesLaterUsersDown) {
    TPrefs prefs(false);
    for (int user = 0; user < 3; ++user) prefs.SetInt("id", user, user, false);
    prefs.DeleteUser(-1);
    EXPECT_EQ(prefs.GetUserCount(), 3);
    prefs.DeleteUser(0);
    EXPECT_EQ(prefs.GetUserCount(), 2);
    EXPECT_EQ(prefs.GetInt("id", -1, 0), 1);
    EXPECT_EQ(prefs.GetInt("id", -1, 1), 2);
    prefs.DeleteUser(2);
    EXPECT_EQ(prefs.GetUserCount(), 2);
}

TEST_F(PrefsTest, RecordsArePaddedToWholeBlocks) {
    const struct {
        std::string key, value;
        std::uint32_t payload;
    } cases[] = {{"k", std::string(19, 'v'), 24}, {"k", std::string(20, 'v'), 32}};
    for (const auto& c : cases) {
        TPrefs prefs(true);
        ASSERT_TRUE(prefs.SetData(c.key.c_str(), c.value.data(), static_cast<int>(c.value.size()), -1, true));
        const std::string file = PrefsFile();
        const std::size_t kvpr = file.find("KVPR");
        ASSERT_NE(kvpr, std::string::npos);
        std::uint32_t length = 0;
        std::memcpy(&length, file.data() + kvpr + 4, 4);
        EXPECT_EQ(length, c.payload) << c.value.size();
        std::filesystem::remove(files_.Path("user/prefs.dat"));
    }
}

TEST_F(PrefsTest, DamagedFilesLoadWhatIsSound) {
    const std::string ikey = Chunk("IKEY", Key("/games/boutique"));
    std::string truncated = ikey + User(0) + Pair("a", Key("1")) + Pair("b", Key("2"));
    truncated.resize(truncated.size() - 3);
    std::string flipped = ikey + User(0) + Pair("a", Key("1")) + Pair("b", Key("2")) + Pair("c", Key("3"));
    flipped[flipped.size() - 1] ^= 0x5A;
    std::string lying = ikey + User(0) + Pair("a", Key("1")) + "KVPR";
    AppendU32(lying, 0xFFFFFFF0u);

    const struct {
        const char* label;
        std::string file;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"first chunk is not IKEY", User(0) + ikey + User(0) + Pair("a", Key("1")), {}, {"a"}},
        {"user index above 1024",
         ikey + User(0) + Pair("a", Key("1")) + User(1025) + Pair("b", Key("2")),
         {"a"},
         {"b"}},
        {"payload cut short", truncated, {"a"}, {"b"}},
        {"damaged block", flipped, {"a", "b"}, {"c"}},
        {"lying length", lying, {"a"}, {}},
        {"pair before any user", ikey + Pair("a", Key("1")) + User(0) + Pair("b", Key("2")), {"b"}, {"a"}},
        {"key length past the payload",
         ikey + User(0) + Chunk("KVPR", std::string("\xFF\x00k", 3)) + Pair("b", Key("2")),
         {"b"},
         {}},
        {"garbage", std::string(1000, '\x7F'), {}, {"a"}},
        {"empty", "", {}, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        files_.Write("user/prefs.dat", c.file);
        TPrefs prefs(false);
        for (const char* key : c.present) EXPECT_STRNE(Get(prefs, key, -1).CStr(), "<none>") << key;
        for (const char* key : c.absent) EXPECT_STREQ(Get(prefs, key, -1).CStr(), "<none>") << key;
    }
}

// Damage costs only the damaged record: what follows it is read, a user record with a damaged
// index or tag keeps its place and its pairs, and a file cut at a chunk boundary or changed inside
// a value is told from a sound one.
TEST_F(PrefsTest, DamageCostsOnlyTheDamagedRecord) {
    const std::string blob(40, '\x42');
    {
        TPrefs prefs(true);
        prefs.SetString("curuser", "1", -1, false);
        prefs.SetString("name", "Ann", 0, false);
        prefs.SetData("blob", blob.data(), static_cast<int>(blob.size()), 0, false);
        prefs.SetString("level", "3", 0, false);
        prefs.SetString("name", "Bob", 1, false);
        ASSERT_TRUE(prefs.SetString("level", "5", 1, true));
    }
    const std::string sound = PrefsFile();
    const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
    // IKEY (sealed), IKEY, USER 0, curuser, USER 1, blob, level, name, USER 2, level, name.
    ASSERT_EQ(chunks.size(), 11u);
    const std::size_t blobAt = chunks[5].start, bobAt = chunks[8].start, bobLevelAt = chunks[9].start;
    auto flipped = [&](std::size_t at) {
        std::string file = sound;
        file[at] = static_cast<char>(file[at] ^ 0x5A);
        return file;
    };
    const std::string legacy = Chunk("IKEY", Key("/games/boutique")) + Chunk("IKEY", Key("/games/boutique")) + User(0) +
                               Pair("curuser", Key("1")) + User(1) + Pair("name", Key("Ann")) + User(7) +
                               Pair("name", Key("Bob"));
    const struct {
        const char* label;
        std::string file;
        std::vector<std::string> names;
        const char* annBlob;
        const char* annLevel;
        const char* bobLevel;
    } cases[] = {
        {"cut at a chunk boundary", sound.substr(0, bobAt), {"Ann"}, "whole", "3", "<none>"},
        {"a block inside a value", flipped(blobAt + 8 + 24), {"Ann", "Bob"}, "<none>", "3", "5"},
        {"a pair's length", flipped(blobAt + 4), {"Ann", "Bob"}, "<none>", "3", "5"},
        {"user index, low byte", flipped(bobAt + 8), {"Ann", "Bob"}, "whole", "3", "5"},
        {"user index, high byte", flipped(bobAt + 9), {"Ann", "Bob"}, "whole", "3", "5"},
        {"user length", flipped(bobAt + 4), {"Ann", "Bob"}, "whole", "3", "5"},
        {"user tag", flipped(bobAt), {"Ann", "Bob"}, "whole", "3", "5"},
        {"a later pair's tag", flipped(bobLevelAt), {"Ann", "Bob"}, "whole", "3", "<none>"},
        {"bytes after the end", sound + "KVPR", {"Ann", "Bob"}, "whole", "3", "5"},
        {"older file, user index out of order", legacy, {"Ann", "Bob"}, "<none>", "<none>", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        files_.Write("user/prefs.dat", c.file);
        TPrefs prefs(false);
        EXPECT_FALSE(prefs.GetLoadDamage().empty());
        std::vector<std::string> names;
        for (int user = 0; user < prefs.GetUserCount(); ++user) names.push_back(Get(prefs, "name", user).CStr());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(Get(prefs, "curuser", -1), TString("1"));
        EXPECT_EQ(Get(prefs, "level", 0), TString(c.annLevel));
        std::string annBlob(blob.size(), '\0');
        const bool whole =
            prefs.GetData("blob", annBlob.data(), static_cast<int>(annBlob.size()), 0) == 0 && annBlob == blob;
        const std::string annBlobRead = whole ? "whole" : Get(prefs, "blob", 0).CStr();
        EXPECT_EQ(annBlobRead, c.annBlob);
        EXPECT_EQ(Get(prefs, "level", 1), TString(c.bobLevel));
    }

    files_.Write("user/prefs.dat", sound);
    TPrefs prefs(false);
    EXPECT_EQ(prefs.GetLoadDamage(), std::vector<std::string>{});
}

TEST_F(PrefsTest, EmptyInstallFileAdoptsTheFilesFirstKey) {
    files_.Write("user/prefs.dat", Chunk("IKEY", Key("d:\\old\\place")) + Chunk("IKEY", Key("d:\\old\\place")) + User(0) +
                                       Pair("a", Key("old")));
    files_.Write("run/assets/install.txt", "");
    BuildNameIndex();
    TPrefs prefs(false);
    EXPECT_EQ(prefs.GetInstallKey(), TString("d:\\old\\place"));
    EXPECT_STREQ(Get(prefs, "a", -1).CStr(), "old") << "element 0 holds the shared values";

    files_.Write("run/assets/install.txt", "Shared Install\r\n");
    TPrefs named(false);
    EXPECT_EQ(named.GetInstallKey(), TString("shared install\n"));
}

TEST_F(PrefsTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    {
        TPrefs prefs(true);
        ASSERT_TRUE(prefs.SetString("player", "kept", 0, true));
    }
    const std::string before = PrefsFile();
    {
        TPrefs prefs(true);
        // A full disk: every write fails, whoever runs the test.
        const FailingDiskWrites full(FailingDiskWrites::Mode::kCrash, 1, ENOSPC);
        EXPECT_FALSE(prefs.SetString("player", "lost", 0, true));
    }
    EXPECT_EQ(PrefsFile(), before);
    EXPECT_NE(files_.Log().find("Could not save user:prefs.dat (create: No space left on device)"), std::string::npos)
        << files_.Log();

    if (geteuid() != 0) {
        chmod(files_.Path("user").c_str(), 0555);
        TPrefs prefs(true);
        EXPECT_FALSE(prefs.SetString("player", "lost", 0, true));
        chmod(files_.Path("user").c_str(), 0755);
        EXPECT_EQ(PrefsFile(), before);
    }
    TPrefs reread(false);
    EXPECT_EQ(Get(reread, "player", 0), TString("kept"));
}

TEST_F(PrefsTest, SavingDisabledWritesNothing) {
    TPrefs prefs(false);
    EXPECT_TRUE(prefs.SetString("a", "1", -1, true));
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/prefs.dat")));
}

// Without a key (a damaged settings.xml) every chunk would look damaged: the store would repair the
// profile into an empty one and save it, and once the key was back the players would be gone.
// Instead the file is neither read nor written, and one line says why.
TEST_F(PrefsTest, WithoutAKeyTheFileIsNeitherReadNorWritten) {
    {
        TPrefs prefs(true);
        ASSERT_TRUE(prefs.SetString("name", "Ann", 0, true));
    }
    const std::string sound = PrefsFile();
    TSettingsMap::Set("encryptionkey", "");
    {
        TPrefs prefs(true);
        EXPECT_EQ(prefs.GetRefusal().cause, StoreRefusal::Cause::kNoKey);
        EXPECT_EQ(prefs.GetUserCount(), 0);
        EXPECT_TRUE(prefs.SetString("name", "Zed", 0, true)) << "the session goes on in memory";
        EXPECT_EQ(Get(prefs, "name", 0), TString("Zed"));
    }
    EXPECT_EQ(PrefsFile(), sound);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/prefs.dat.damaged")));
    const std::string log = files_.Log();
    EXPECT_NE(
        log.find("user:prefs.dat (" + files_.Path("user/prefs.dat") + ") cannot be read: there is no encryption key"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find("repaired"), std::string::npos) << log;

    TSettingsMap::Set("encryptionkey", kKeyText);
    TPrefs back(false);
    EXPECT_EQ(Get(back, "name", 0), TString("Ann"));
}

TEST_F(PrefsTest, OlderXmlFormIsReadAndRewrittenAsChunks) {
    const std::string inner =
        "<prefs><install nginstallkey=\"/Games/Boutique\"><user curuser=\"Ann\"/><user level=\"3\"/></install>"
        "<install nginstallkey=\"elsewhere\"><user x=\"y\"/></install></prefs>";
    TCipher cipher(kKeyText);
    char encrypted[1024];
    ASSERT_EQ(cipher.Encrypt(inner.data(), static_cast<int>(inner.size()), encrypted, sizeof encrypted, true), 0);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < inner.size(); ++i)
        sum ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(inner[i]))) << (8 * (i % 4));
    const std::string file = std::string("<><data1 data=\"") + encrypted + "\"/><data2 data=\"" +
                             std::to_string(static_cast<std::int32_t>(sum)) + "\"/>";
    files_.Write("user/prefs.dat", file);
    {
        TPrefs prefs(true);
        EXPECT_EQ(Get(prefs, "curuser", -1), TString("Ann"));
        EXPECT_EQ(prefs.GetInt("level", 0, 0), 3);
    }
    EXPECT_EQ(PrefsFile().substr(0, 4), "IKEY");
    TPrefs rewritten(false);
    EXPECT_EQ(Get(rewritten, "curuser", -1), TString("Ann"));

    files_.Write("user/prefs.dat", std::string("<><data1 data=\"") + encrypted + "\"/><data2 data=\"12\"/>");
    TPrefs wrongSum(false);
    EXPECT_EQ(Get(wrongSum, "curuser", -1), TString("<none>"));
}

TEST_F(PrefsTest, UnreadableFilesAreKeptBeforeASaveReplacesThem) {
    const std::string ikey = Chunk("IKEY", Key("/games/boutique"));
    std::string truncated = ikey + User(0) + Pair("a", Key("1")) + Pair("b", Key("2"));
    truncated.resize(truncated.size() - 3);
    const std::string highIndex = ikey + User(1025) + Pair("b", Key("2"));
    const struct {
        const char* label;
        std::string file;
        bool kept;
    } cases[] = {
        {"cut short", truncated, true},
        {"user index above 1024", highIndex, true},
        {"older form with a wrong checksum", "<><data1 data=\"abcd\"/><data2 data=\"12\"/>", true},
        {"sound", ikey + User(0) + Pair("a", Key("1")), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(files_.Path("user/prefs.dat.damaged"));
        files_.Write("user/prefs.dat", c.file);
        {
            TPrefs prefs(true);
            ASSERT_TRUE(prefs.SetString("new", "value", -1, true));
        }
        EXPECT_EQ(std::filesystem::exists(files_.Path("user/prefs.dat.damaged")), c.kept);
        if (c.kept) {
            EXPECT_EQ(files_.Read("user/prefs.dat.damaged"), c.file);
        }
    }

    // A later unreadable file never replaces an earlier copy; the same bytes are kept once.
    for (const std::string& bytes : {highIndex, highIndex, truncated}) {
        files_.Write("user/prefs.dat", bytes);
        TPrefs prefs(true);
        prefs.Save();
    }
    EXPECT_EQ(files_.Read("user/prefs.dat.damaged"), highIndex);
    EXPECT_EQ(files_.Read("user/prefs.dat.damaged.2"), truncated);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/prefs.dat.damaged.3")));
    EXPECT_NE(files_.Log().find("user:prefs.dat was damaged and repaired at start ("), std::string::npos);
    EXPECT_NE(files_.Log().find("); it is kept as user:prefs.dat.damaged already"), std::string::npos);
    EXPECT_NE(files_.Log().find("); it is kept as user:prefs.dat.damaged.2"), std::string::npos);
}

// A file in which nothing deciphers was written with another key (or the key in settings.xml is
// wrong): that is no damage, and repairing it would leave an empty profile. It is neither read nor
// written, and with its own key it reads whole again. A file with this key whose first chunk is
// damaged is damage, and is read.
TEST_F(PrefsTest, AFileWrittenWithAnotherKeyIsNeverRepairedIntoAnEmptyOne) {
    TSettingsMap::Set("encryptionkey", "An0therKey99");
    {
        TPrefs prefs(true);
        prefs.SetString("curuser", "1", -1, false);
        prefs.SetString("name", "Ann", 0, false);
        ASSERT_TRUE(prefs.SetString("name", "Bob", 1, true));
    }
    const std::string otherKey = PrefsFile();
    TSettingsMap::Set("encryptionkey", kKeyText);
    {
        TPrefs prefs(true);
        EXPECT_EQ(prefs.GetRefusal().cause, StoreRefusal::Cause::kOtherKey);
        EXPECT_EQ(prefs.GetUserCount(), 0);
        prefs.ReportRepairs();
        EXPECT_TRUE(prefs.SetString("name", "Zed", 0, true));
    }
    EXPECT_EQ(PrefsFile(), otherKey);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/prefs.dat.damaged")));
    EXPECT_NE(files_.Log().find("was written with another key: nothing in it deciphers"), std::string::npos)
        << files_.Log();

    TSettingsMap::Set("encryptionkey", "An0therKey99");
    {
        TPrefs recovered(false);
        EXPECT_EQ(Get(recovered, "name", 1), TString("Bob"));
    }
    std::string firstDamaged = otherKey;
    firstDamaged[12] ^= 0x10;
    files_.Write("user/prefs.dat", firstDamaged);
    TPrefs damaged(false);
    EXPECT_FALSE(damaged.GetRefusal().IsSet());
    EXPECT_EQ(Get(damaged, "name", 1), TString("Bob"));
}

// A profile that is there but cannot be taken is left exactly as it was found: the store starts
// empty and the session goes on in memory, but nothing is written over the file, and one line says
// which file and why. Before, a directory ended every start with std::bad_alloc, a FIFO blocked it,
// and an unreadable or oversized file was replaced at the first save.
TEST_F(PrefsTest, AFileThatCannotBeTakenIsNeverWrittenOver) {
    const std::string path = files_.Path("user/prefs.dat");
    auto sparse = [&](std::uint64_t size) {
        return [&path, size] {
            std::ofstream(path, std::ios::binary) << "IKEY";
            std::filesystem::resize_file(path, size);
        };
    };
    auto sound = [] {
        TPrefs prefs(true);
        prefs.SetString("name", "Ann", 0, true);
    };
    const struct {
        const char* label;
        std::function<void()> make;
        std::optional<FailingDiskReads::Step> failing;
        int error;
        StoreRefusal::Cause cause;
        std::string why;
    } cases[] = {
        {"a directory",
         [&] { std::filesystem::create_directories(path + "/inside"); },
         {},
         0,
         StoreRefusal::Cause::kNotRegular,
         "is a directory, not a file"},
        {"a FIFO",
         [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         {},
         0,
         StoreRefusal::Cause::kNotRegular,
         "is a FIFO, not a file"},
        {"a device",
         [&] { std::filesystem::create_symlink("/dev/zero", path); },
         {},
         0,
         StoreRefusal::Cause::kNotRegular,
         "is a character device, not a file"},
        {"one byte over the cap",
         sparse(TPrefs::kMaxFileBytes + 1),
         {},
         0,
         StoreRefusal::Cause::kTooLarge,
         "is 16777217 bytes, more than the 16777216 it may hold"},
        {"4 GiB and 5 bytes",
         sparse((1ull << 32) + 5),
         {},
         0,
         StoreRefusal::Cause::kTooLarge,
         "is 4294967301 bytes, more than the 16777216 it may hold"},
        {"another user's file", sound, FailingDiskReads::Step::kOpen, EACCES, StoreRefusal::Cause::kUnreadable,
         "could not be read (Permission denied)"},
        {"a failing disk", sound, FailingDiskReads::Step::kRead, EIO, StoreRefusal::Cause::kUnreadable,
         "could not be read (Input/output error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(path);
        c.make();
        const FileSnapshot before = FileSnapshot::Of(path);
        ASSERT_TRUE(before.Exists());
        InitDebugLog(files_.Path("log").c_str());
        {
            std::optional<FailingDiskReads> disk;
            if (c.failing) disk.emplace(std::vector<std::string>{"/prefs.dat"}, *c.failing, c.error);
            TPrefs prefs(true);
            EXPECT_EQ(prefs.GetRefusal().cause, c.cause);
            EXPECT_EQ(prefs.GetRefusal().error, c.error);
            EXPECT_EQ(prefs.GetUserCount(), 0);
            prefs.ReportRepairs();
            EXPECT_TRUE(prefs.SetString("name", "Zed", 0, true));
            EXPECT_TRUE(prefs.SetString("name", "Zoe", 1, true));
            EXPECT_EQ(prefs.GetUserCount(), 2) << "the session goes on in memory";
        }
        EXPECT_EQ(FileSnapshot::Of(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        const std::string line = "user:prefs.dat (" + path + ") " + c.why +
                                 ": the game starts without its players, and nothing is written over it this session";
        const std::string log = files_.Log();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind("user:prefs.dat")) << "said once\n" << log;
    }
    std::filesystem::remove_all(path);
}

TEST_F(PrefsTest, AProfileItsOwnerMayNotReadIsNeverWrittenOver) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, who may read any file: a failing disk stands for it above";
    {
        TPrefs prefs(true);
        ASSERT_TRUE(prefs.SetString("name", "Ann", 0, true));
    }
    const std::string bytes = PrefsFile();
    chmod(files_.Path("user/prefs.dat").c_str(), 0);
    {
        TPrefs prefs(true);
        EXPECT_EQ(prefs.GetRefusal().cause, StoreRefusal::Cause::kUnreadable);
        EXPECT_TRUE(prefs.SetString("name", "Zed", 0, true));
    }
    chmod(files_.Path("user/prefs.dat").c_str(), 0644);
    EXPECT_EQ(PrefsFile(), bytes);
    EXPECT_NE(files_.Log().find("could not be read (Permission denied)"), std::string::npos);
}

std::vector<std::string> Names(const TPrefs& prefs) {
    std::vector<std::string> names;
    for (int user = 0; user < prefs.GetUserCount(); ++user) names.push_back(Get(prefs, "name", user).CStr());
    return names;
}

// Damage that takes the install key with it: the first chunk and the next (nine bytes zeroed across
// their boundary), or the first 512-byte sector. The players' own records are whole, so none is
// lost: with no second installation in the file, they are this installation's, and the log says
// they were taken so.
TEST_F(PrefsTest, PlayersWhoseInstallKeyWasLostAreTakenAsTheOnlyInstallations) {
    {
        TPrefs prefs(true);
        prefs.SetString("curuser", "1", -1, false);
        prefs.SetString("name", "Ann", 0, false);
        prefs.SetString("name", "Bob", 1, false);
        ASSERT_TRUE(prefs.SetString("name", "Cy", 2, true));
    }
    const std::string sound = PrefsFile();
    const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
    std::string nineBytes = sound;
    std::fill(nineBytes.begin() + long(chunks[1].start) - 4, nineBytes.begin() + long(chunks[1].start) + 5, '\0');
    std::string sector = sound;
    std::fill(sector.begin(), sector.begin() + long(std::min<std::size_t>(512, chunks[2].start)), '\0');
    for (const std::string& damaged : {nineBytes, sector}) {
        files_.Write("user/prefs.dat", damaged);
        TPrefs prefs(false);
        EXPECT_EQ(Names(prefs), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
        EXPECT_EQ(Get(prefs, "curuser", -1), TString("1"));
        const std::vector<std::string>& damage = prefs.GetLoadDamage();
        EXPECT_TRUE(std::any_of(damage.begin(), damage.end(), [](const std::string& note) {
            return note.find("had lost their install key and were taken as this installation's (/games/boutique)") !=
                   std::string::npos;
        }));
    }
}

// A user record whose chunk is lost (its tag damaged) costs only that record: the shared values
// stay the shared values and the first player stays a player, and a later player keeps their
// values under their own index.
TEST_F(PrefsTest, ALostUserRecordCostsOnlyItsOwnRecord) {
    {
        TPrefs prefs(true);
        prefs.SetString("curuser", "2", -1, false);
        prefs.SetString("name", "Ann", 0, false);
        prefs.SetString("level", "3", 0, false);
        prefs.SetString("name", "Bob", 1, false);
        prefs.SetString("level", "5", 1, false);
        ASSERT_TRUE(prefs.SetString("name", "Cy", 2, true));
    }
    const std::string sound = PrefsFile();
    std::vector<std::size_t> users;
    for (const PrefsChunk& chunk : PrefsChunks(sound))
        if (chunk.tag == "USER") users.push_back(chunk.start);
    ASSERT_EQ(users.size(), 4u);
    // Sealed, and without the seal (as an older program wrote it, or when the first chunk is lost).
    const std::string unsealed = Chunk("IKEY", Key("/games/boutique")) + sound.substr(PrefsChunks(sound)[1].start);
    const std::size_t shift = sound.size() - unsealed.size();
    for (const auto& [file, offset] : {std::pair{sound, std::size_t(0)}, std::pair{unsealed, shift}}) {
        for (std::size_t user : users) {
            SCOPED_TRACE("the user record at " + std::to_string(user) + (offset ? ", unsealed" : ""));
            std::string damaged = file;
            damaged[user - offset + 1] ^= 0x04;
            files_.Write("user/prefs.dat", damaged);
            TPrefs prefs(false, {"name"});
            EXPECT_FALSE(prefs.GetLoadDamage().empty());
            EXPECT_EQ(Names(prefs), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
            EXPECT_EQ(Get(prefs, "curuser", -1), TString("2"));
            EXPECT_EQ(Get(prefs, "name", -1), TString("<none>"));
            EXPECT_EQ(Get(prefs, "level", 0), TString("3"));
            EXPECT_EQ(Get(prefs, "level", 1), TString("5"));
        }
    }
}

// The game run from two program folders writes two installations into one file. A damaged byte in
// the second one's install key must not move its players into the first's list: they are kept
// apart and written back; a start from their own folder knows its key in what is left of the
// damaged chunk and finds them again, a start from any other folder does not.
TEST_F(PrefsTest, TwoInstallationsNeverMix) {
    TSettingsMap::Set("installkey", "/old/boutique");
    {
        TPrefs prefs(true);
        prefs.SetString("name", "Old1", 0, false);
        ASSERT_TRUE(prefs.SetString("name", "Old2", 1, true));
    }
    TSettingsMap::Set("installkey", "/games/boutique");
    {
        TPrefs prefs(true);
        prefs.SetString("name", "Ann", 0, false);
        ASSERT_TRUE(prefs.SetString("name", "Bob", 1, true));
    }
    std::string damaged = PrefsFile();
    const std::vector<PrefsChunk> chunks = PrefsChunks(damaged);
    const auto oldKey =
        std::find_if(chunks.begin() + 2, chunks.end(), [](const PrefsChunk& c) { return c.tag == "IKEY"; });
    ASSERT_NE(oldKey, chunks.end());
    damaged[oldKey->start + 8 + 3] ^= 0x20;
    files_.Write("user/prefs.dat", damaged);
    // No previous copy to tell whose they are.
    std::filesystem::remove(files_.Path("user/prefs.dat.previous"));
    {
        TPrefs prefs(true);
        EXPECT_EQ(Names(prefs), (std::vector<std::string>{"Ann", "Bob"}));
        prefs.ReportRepairs();
        ASSERT_TRUE(prefs.SetString("name", "Cy", 2, true));
    }
    EXPECT_NE(files_.Log().find("had lost their install key; they are kept apart and shown in no list"),
              std::string::npos);
    {
        TPrefs again(false);
        EXPECT_EQ(Names(again), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
        EXPECT_TRUE(again.GetLoadDamage().empty()) << "kept apart, not damaged again";
    }
    // A folder that never ran with this file sorts where they stand, but they are not its players.
    TSettingsMap::Set("installkey", "/new/boutique");
    {
        TPrefs stranger(false);
        EXPECT_EQ(stranger.GetUserCount(), 0);
    }
    TSettingsMap::Set("installkey", "/old/boutique");
    TPrefs theirs(true);
    EXPECT_EQ(Names(theirs), (std::vector<std::string>{"Old1", "Old2"}));
}

// Earlier runs read back exactly this layout: the current key alone (its seal after the key's NUL,
// where a reader of the key's text never looks), then every key in order with its users from the
// shared values (index 0) up, each user's pairs in key order.
TEST_F(PrefsTest, SavedFileHasTheChunkLayoutEarlierRunsRead) {
    files_.Write("user/prefs.dat", Chunk("IKEY", Key("/a/first")) + Chunk("IKEY", Key("/a/first")) + User(0) +
                                       Pair("k", Key("v")));
    {
        TPrefs prefs(true);
        prefs.SetString("b", "2", -1, false);
        prefs.SetString("a", "1", -1, false);
        const std::uint8_t blob[] = {7, 0, 9};
        ASSERT_TRUE(prefs.SetData("x", blob, sizeof blob, 0, true));
    }
    const std::string expected = Chunk("IKEY", Key("/a/first")) + User(0) + Pair("k", Key("v")) +
                                 Chunk("IKEY", Key("/games/boutique")) + User(0) + Pair("a", Key("1")) +
                                 Pair("b", Key("2")) + User(1) + Pair("x", std::string("\x07\x00\x09", 3));
    const std::string file = PrefsFile();
    ASSERT_GT(file.size(), expected.size());
    const std::string first = file.substr(0, file.size() - expected.size());
    EXPECT_EQ(file.substr(first.size()), expected);
    ASSERT_EQ(first.substr(0, 4), "IKEY");
    TCipher cipher(kKeyText);
    char plain[256] = {};
    ASSERT_EQ(cipher.Decrypt(first.data() + 8, static_cast<int>(first.size() - 8), plain, sizeof plain, false), 0);
    EXPECT_STREQ(plain, "/games/boutique");
}

// The previous copy: each save keeps the good file it replaces as "prefs.dat.previous"; a damaged
// file never replaces it, and what a repair could not keep comes back from it.
class PreviousCopyTest : public PrefsTest {
protected:
    // Ann, Bob and Cy at `level`, saved by a store of their own.
    static void SaveAt(int level) {
        TPrefs prefs(true, {"name"});
        for (int user = 0; user < 3; ++user) {
            prefs.SetString("name", kNames[user], user, false);
            prefs.SetInt("level", level, user, false);
        }
        ASSERT_TRUE(prefs.Save());
    }
    // Each player listed, with their level.
    static std::vector<std::string> Players() {
        TPrefs prefs(true, {"name"});
        std::vector<std::string> players;
        for (int user = 0; user < prefs.GetUserCount(); ++user)
            players.push_back(std::string(Get(prefs, "name", user).CStr()) + " " +
                              std::to_string(prefs.GetInt("level", -1, user)));
        return players;
    }
    std::string Previous() const { return files_.Read("user/prefs.dat.previous"); }

    static constexpr const char* kNames[] = {"Ann", "Bob", "Cy"};
};

TEST_F(PreviousCopyTest, OnlyAGoodFileBecomesThePreviousCopy) {
    SaveAt(1);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/prefs.dat.previous"))) << "nothing to keep yet";
    const std::string first = PrefsFile();
    SaveAt(2);
    EXPECT_EQ(Previous(), first) << "read whole, it became the previous copy";

    // Damaged: a repair and its saves never put it in the previous copy's place.
    const std::string good = Previous();
    std::string damaged = PrefsFile();
    damaged[damaged.size() - 3] ^= 0x40;
    files_.Write("user/prefs.dat", damaged);
    {
        TPrefs prefs(true, {"name"});
        ASSERT_FALSE(prefs.GetLoadDamage().empty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Previous(), good);
        // What this run wrote is good: the next save keeps it.
        const std::string written = PrefsFile();
        ASSERT_TRUE(prefs.SetInt("level", 3, 0, true));
        EXPECT_EQ(Previous(), written);
    }
}

TEST_F(PreviousCopyTest, WhatARepairCouldNotKeepComesBackWithOneLineEach) {
    SaveAt(1);
    SaveAt(2);
    const std::string whole = PrefsFile();
    const std::vector<PrefsChunk> chunks = PrefsChunks(whole);
    // Cut inside Bob's record: Bob's name and Cy are gone.
    const PrefsChunk* bobsName = FindPrefsPair(whole, chunks, 1, "name", kKeyText);
    ASSERT_NE(bobsName, nullptr);
    files_.Write("user/prefs.dat", whole.substr(0, bobsName->start));
    EXPECT_EQ(Players(), (std::vector<std::string>{"Ann 2", "Bob 2", "Cy 1"}));
    const std::string log = files_.Log();
    for (const char* name : {"Bob", "Cy"})
        EXPECT_NE(log.find(std::string("user:prefs.dat: player \"") + name +
                           "\" was given back from user:prefs.dat.previous, saved "),
                  std::string::npos)
            << log;
    EXPECT_EQ(log.find("player \"Ann\" was given back"), std::string::npos) << "read whole, she keeps today's values";

    // Cut to nothing, as a crash leaves a file that was never flushed.
    files_.Write("user/prefs.dat", "");
    EXPECT_EQ(Players(), (std::vector<std::string>{"Ann 1", "Bob 1", "Cy 1"}));

    // A previous copy that is damaged too gives nothing back.
    std::string previous = Previous();
    previous[previous.size() / 2] ^= 0x01;
    files_.Write("user/prefs.dat.previous", previous);
    EXPECT_EQ(Players(), std::vector<std::string>{});
    EXPECT_NE(files_.Log().find("user:prefs.dat.previous is not whole either, so nothing is taken from it"),
              std::string::npos);
}

TEST_F(PreviousCopyTest, ADeletedPlayerNeverComesBack) {
    SaveAt(1);
    SaveAt(2);
    {
        TPrefs prefs(true, {"name"});
        prefs.DeleteUser(1);
        ASSERT_TRUE(prefs.Save());
    }
    files_.Write("user/prefs.dat", "");
    EXPECT_EQ(Players(), (std::vector<std::string>{"Ann 2", "Cy 2"}));

    // Deleted in the run that repaired a damaged file: the copy the repair took from loses them.
    SaveAt(1);
    SaveAt(2);
    files_.Write("user/prefs.dat", "");
    {
        TPrefs prefs(true, {"name"});
        ASSERT_EQ(prefs.GetUserCount(), 3);
        prefs.DeleteUser(0);
        ASSERT_TRUE(prefs.Save());
    }
    files_.Write("user/prefs.dat", "");
    EXPECT_EQ(Players(), (std::vector<std::string>{"Bob 1", "Cy 1"}));
}

// The profile cut inside Bob's record, before his name, as a crash or a full disk cuts it.
std::string CutInsideBobsRecord(const std::string& whole) {
    const std::vector<PrefsChunk> chunks = PrefsChunks(whole);
    const PrefsChunk* bobsName = FindPrefsPair(whole, chunks, 1, "name", kKeyText);
    return bobsName ? whole.substr(0, bobsName->start) : whole;
}

// A copy that is not the file's own older self (copied in by hand from another machine) holds no
// player of the file and not its shared values: nothing of it joins the list, and one line says so.
// Before, its players were taken as lost ones of this file.
TEST_F(PreviousCopyTest, ACopyFromElsewhereGivesNothingBack) {
    {
        TPrefs prefs(true, {"name"});
        prefs.SetString("fullscreen", "1", -1, false);
        prefs.SetString("name", "Zed", 0, false);
        prefs.SetString("name", "Yan", 1, false);
        ASSERT_TRUE(prefs.Save());
    }
    const std::string elsewhere = PrefsFile();
    std::filesystem::remove(files_.Path("user/prefs.dat"));
    SaveAt(1);
    SaveAt(2);
    files_.Write("user/prefs.dat.previous", elsewhere);
    files_.Write("user/prefs.dat", CutInsideBobsRecord(PrefsFile()));
    EXPECT_EQ(Players(), (std::vector<std::string>{"Ann 2", "<none> 2"}));
    const std::string log = files_.Log();
    EXPECT_NE(log.find("user:prefs.dat.previous, saved "), std::string::npos) << log;
    EXPECT_NE(log.find(", shares no player and no shared values with user:prefs.dat: it is not this file's older copy, "
                       "and nothing is taken from it"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("given back"), std::string::npos) << log;
}

// Ann renamed herself Anna; then the file was damaged before the next save. The previous copy
// knows her as Ann, at her place, with the values she still has: she is given back her record's
// lost values as Anna, and shows once. Before, Ann came back as a second player.
TEST_F(PreviousCopyTest, ARenamedPlayerShowsOnce) {
    SaveAt(1);
    SaveAt(2);
    {
        TPrefs prefs(true, {"name"});
        ASSERT_TRUE(prefs.SetString("name", "Anna", 0, true));
    }
    files_.Write("user/prefs.dat", CutInsideBobsRecord(PrefsFile()));
    EXPECT_EQ(Players(), (std::vector<std::string>{"Anna 2", "Bob 2", "Cy 2"}));
}

// A previous copy that cannot be taken, found when the profile is damaged: one line names it and
// why, and nothing is taken from it.
TEST_F(PreviousCopyTest, APreviousCopyThatCannotBeTakenIsNamedOnce) {
    SaveAt(1);
    SaveAt(2);
    const std::string cut = CutInsideBobsRecord(PrefsFile());
    const std::string copy = files_.Path("user/prefs.dat.previous");
    const std::string good = Previous();
    const struct {
        const char* what;
        std::function<void()> place;
        std::string line;
    } cases[] = {
        {"a directory", [&] { std::filesystem::remove(copy); std::filesystem::create_directory(copy); },
         "user:prefs.dat.previous is a directory, not a file, so nothing is taken from it"},
        {"a FIFO", [&] { std::filesystem::remove_all(copy); ASSERT_EQ(mkfifo(copy.c_str(), 0644), 0); },
         "user:prefs.dat.previous is a FIFO, not a file, so nothing is taken from it"},
        {"unreadable", [&] { std::filesystem::remove(copy); files_.Write("user/prefs.dat.previous", good); },
         "user:prefs.dat.previous could not be read (Permission denied), so nothing is taken from it"},
        {"not whole", [&] { files_.Write("user/prefs.dat.previous", good.substr(0, good.size() / 2)); },
         "user:prefs.dat.previous is not whole either, so nothing is taken from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        files_.Write("user/prefs.dat", cut);
        InitDebugLog(files_.Path("log").c_str());
        {
            // Root may read any file: a refusing disk stands for one its owner may not read.
            std::optional<FailingDiskReads> refusing;
            if (std::string(c.what) == "unreadable")
                refusing.emplace(std::vector<std::string>{"/prefs.dat.previous"}, FailingDiskReads::Step::kOpen, EACCES);
            EXPECT_EQ(Players(), (std::vector<std::string>{"Ann 2", "<none> 2"}));
        }
        const std::string log = files_.Log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        const std::size_t lines = TimesIn(log, "prefs.dat.previous");
        EXPECT_EQ(lines, 1u) << log;
    }
}

}  // namespace

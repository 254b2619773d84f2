/*
 * Packs built with BuildPack are written under run/assets of a scratch file system, BuildNameIndex
 * mounts them, and FileOpen then resolves names to their entries. Each test checks one rule of
 * that path: name case, loose files over entries, which entries of a damaged table are kept, reads
 * bounded by the entry's end, the "@n:offset,length" names and their number checks, remounting
 * under open streams, and which folders are searched. BuildNameIndex must run after the files are
 * written and before any open.
 */
#include "framework/core/PackFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileTestSupport.h"
#include "PackBuilder.h"
#include "framework/core/FileFunctions.h"

namespace {

// Reads through a five-byte buffer so that most entries take several reads, and returns
// "<missing>" when the open fails so that absence can be compared as text.
std::string ReadWhole(const char* name, int mode = kFileModeReadBinary) {
    TFile* file = FileOpen(name, mode);
    if (!file) return "<missing>";
    std::string out;
    char buffer[5];
    while (unsigned got = FileRead(file, buffer, sizeof buffer)) out.append(buffer, got);
    FileClose(file);
    return out;
}

TEST(PackFiles, EntriesOpenByTheirLowerCaseNames) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"Data/Items.XML", "<items/>"}, {"b.txt", "bee"}}));
    BuildNameIndex();
    // The entry was packed as "Data/Items.XML"; both other casings of the name reach it.
    EXPECT_EQ(ReadWhole("data/items.xml"), "<items/>");
    EXPECT_EQ(ReadWhole("DATA/Items.xml"), "<items/>");
    EXPECT_EQ(ReadWhole("b.txt"), "bee");
}

TEST(PackFiles, LooseFilesWinOverPackEntries) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"a.txt", "packed"}}));
    files.Write("run/assets/a.txt", "loose");
    BuildNameIndex();
    // The loose file sits beside the pack in the same folder, and its content is the one read.
    EXPECT_EQ(ReadWhole("a.txt"), "loose");
}

TEST(PackFiles, DamagedTablesAddOnlyTheSoundEntries) {
    const struct {
        const char* label;
        std::string pack;
        std::vector<const char*> present;
        std::vector<const char*> absent;
        // Null means this case does not check the log.
        const char* logged;
    } cases[] = {
        {"shorter than the magic", "NGP", {}, {}, nullptr},
        {"wrong magic", "XXXX\1\0\0\0", {}, {}, nullptr},
        {"no entries", BuildPack({{"a.txt", "a"}}, 0), {}, {"a.txt"}, nullptr},
        {"negative count", BuildPack({{"a.txt", "a"}}, -5), {}, {"a.txt"}, nullptr},
        {"count beyond the table", BuildPack({{"a.txt", "a"}}, 0x7FFFFFFF), {"a.txt"}, {}, "entry table ends early"},
        {"data past the end",
         BuildPack({{"good.txt", "g"}, {"far.txt", "f", 0xFFFFFFF0u, 0x20u}, {"long.txt", "l", std::nullopt, 1000u}}),
         {"good.txt"},
         {"far.txt", "long.txt"},
         "entry far.txt lies past the end of the file"},
        {"names that escape",
         BuildPack({{"user:prefs.dat", "x"}, {"../up.txt", "x"}, {"ok.txt", "ok"}}),
         {"ok.txt"},
         {"user:prefs.dat", "../up.txt"},
         "refused entry name ../up.txt"},
        {"name holding a NUL byte", BuildPack({{std::string("a\0b", 3), "x"}, {"ok.txt", "ok"}}), {"ok.txt"}, {"a"},
         "refused entry name"},
    };
    // Each case gets a fresh scratch file system so that no earlier pack stays mounted. In "data
    // past the end", far.txt's offset 0xFFFFFFF0 plus its length 0x20 comes to 0x10 in 32-bit
    // arithmetic, which lies inside the file, yet the entry must be refused. Long.txt's 1000 bytes
    // run past the pack's end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFileSystem files;
        files.Write("run/assets/game.ngp", c.pack);
        BuildNameIndex();
        for (const char* name : c.present) EXPECT_NE(ReadWhole(name), "<missing>") << name;
        for (const char* name : c.absent) EXPECT_EQ(ReadWhole(name), "<missing>") << name;
        if (c.logged) {
            EXPECT_NE(files.Log().find(c.logged), std::string::npos) << files.Log();
        }
    }
}

TEST(PackFiles, ReadsStopAtTheEntryEnd) {
    ScratchFileSystem files;
    // In the pack, "NEXT" directly follows ten.bin's ten bytes, so a read that ignored the entry's
    // end would return 14 of the 16 bytes asked for.
    files.Write("run/assets/game.ngp", BuildPack({{"ten.bin", "0123456789"}, {"next.bin", "NEXT"}}));
    BuildNameIndex();
    char buffer[16];
    TFile* file = FileOpen("ten.bin", kFileModeReadBinary);
    EXPECT_EQ(FileRead(file, buffer, 10), 10u);
    // Reading exactly the entry's length does not yet set end of file; only the short read below
    // does.
    EXPECT_EQ(FileEof(file), 0);
    FileSeek(file, 0, kSeekFromStart);
    EXPECT_EQ(FileRead(file, buffer, 16), 10u);
    EXPECT_EQ(FileEof(file), 1);
    FileClose(file);
}

TEST(PackFiles, VirtualNamesOutsideTheTableFailQuietly) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"a.txt", "a"}}));
    BuildNameIndex();
    // The first entry names 7 before the colon while only one pack is mounted; the second asks for
    // 99999 bytes, more than the pack holds.
    SetNameIndexEntry("seven.txt", "@7:0,5");
    EXPECT_EQ(FileOpen("seven.txt", kFileModeReadBinary), nullptr);
    SetNameIndexEntry("huge.txt", "@0:0,99999");
    EXPECT_EQ(FileOpen("huge.txt", kFileModeReadBinary), nullptr);
    // Failing quietly means nothing about the bad name reaches the log.
    EXPECT_EQ(files.Log().find("seven"), std::string::npos);
}

// A file of the working directory whose name starts with "@" is opened as a pack entry, with
// numbers nobody checked: only plain decimal digits that stay inside the pack may open.
TEST(PackFiles, VirtualNamesWithMalformedNumbersFailToOpen) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"a.txt", "a"}}));
    BuildNameIndex();
    // The pack's exact size is the end bound used by the boundary names below.
    const std::string packSize = std::to_string(files.Read("run/assets/game.ngp").size());
    const auto open = [&files](const std::string& name) {
        // The open goes through a real, empty file named after the range, and the numbers in the
        // name decide what it reads.
        files.Write("run/" + name, "");
        return FileOpen(("::" + name).c_str(), kFileModeReadBinary);
    };
    // Offset 0 with the pack's full size is the largest range allowed, which shows that the
    // refusals below are not simply every name failing.
    TFile* whole = open("@0:0," + packSize);
    ASSERT_NE(whole, nullptr) << "the whole pack is a valid range";
    FileClose(whole);
    // Among these names, -4096 and 18446744073709547520 are the same value modulo 2^64. Offset 4
    // with length 2^64-1 would wrap to an end of 3, and 4294967296 is 2^32. The last two names end
    // one byte past the pack or start past its end.
    const std::string refused[] = {
        "@0:-4096,4100",
        "@0:0,-1",
        "@0:18446744073709547520,4100",
        "@0:99999999999999999999999,1",
        "@0:4,18446744073709551615",
        "@0:,1",
        "@0:0,",
        "@0:+0,1",
        "@0: 0,1",
        "@0:0, 1",
        "@0:0,1x",
        "@-0:0,1",
        "@4294967296:0,1",
        "@:0,1",
        "@0:1," + packSize,
        "@0:" + packSize + "1,0",
    };
    for (const std::string& name : refused) {
        TFile* file = open(name);
        EXPECT_EQ(file, nullptr) << name;
        if (file) FileClose(file);
    }
}

// Numbers of 19 to 21 digits just under, at and over the limits an offset or a length can reach.
// Wrapped past 2^64, the offsets 18446744073709551616 and 184467440737095516160 came back as 0
// and read the pack's first bytes.
TEST(PackFiles, NumbersPastTheLimitsNeverWrapBackIntoThePack) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"a.txt", "a"}}));
    BuildNameIndex();
    // These run from 2^63-2 to 2^63, from 2^64-1 to 2^64+1, and from ten times 2^64 less 10 to ten
    // times 2^64 plus 1.
    const char* numbers[] = {
        "9223372036854775806",   "9223372036854775807",   "9223372036854775808",
        "18446744073709551615",  "18446744073709551616",  "18446744073709551617",
        "184467440737095516150", "184467440737095516160", "184467440737095516161",
    };
    for (const char* number : numbers) {
        // Each number is tried as the offset, as the length, and before the colon.
        for (const std::string& name :
             {"@0:" + std::string(number) + ",4", "@0:0," + std::string(number), "@" + std::string(number) + ":0,4"}) {
            files.Write("run/" + name, "");
            TFile* file = FileOpen(("::" + name).c_str(), kFileModeReadBinary);
            EXPECT_EQ(file, nullptr) << name;
            if (file) FileClose(file);
        }
    }
}

TEST(PackFiles, RemountingKeepsOpenStreamsReadable) {
    ScratchFileSystem files;
    files.Write("run/assets/game.ngp", BuildPack({{"a.txt", "first version"}}));
    BuildNameIndex();
    TFile* open = FileOpen("a.txt", kFileModeReadBinary);
    ASSERT_NE(open, nullptr);

    // A new file takes the old one's name, as an update would install it.
    files.Write("run/game.ngp.new", BuildPack({{"a.txt", "second"}}));
    // The new pack replaces the old one at the same path by a rename rather than by writing into
    // it.
    std::filesystem::rename(files.Path("run/game.ngp.new"), files.Path("run/assets/game.ngp"));
    // After the remount, new opens by name see the second pack.
    MountPack("::assets/game.ngp");
    EXPECT_EQ(ReadWhole("a.txt"), "second");

    // The 13 bytes are the length of "first version", which the stream opened before the remount
    // must still read.
    std::string old(13, '\0');
    EXPECT_EQ(FileRead(open, old.data(), 13), 13u);
    EXPECT_EQ(old, "first version");
    FileClose(open);
}

TEST(PackFiles, PacksInSubfoldersMountFromTheirOwnFolder) {
    ScratchFileSystem files;
    files.Write("run/assets/levels/more.ngp", BuildPack({{"levels/l1.xml", "level"}}));
    // This pack in the user's folder holds an asset name the game uses, and it must not be
    // mounted.
    files.Write("user/evil.ngp", BuildPack({{"data/items.xml", "evil"}}));
    BuildNameIndex();
    EXPECT_EQ(ReadWhole("levels/l1.xml"), "level");
    EXPECT_EQ(ReadWhole("data/items.xml"), "<missing>") << "packs in the user's folder add no assets";
}

}  // namespace

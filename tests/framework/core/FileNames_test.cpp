/*
 * Tests how names are resolved. Asset names go through the name index in any case and with either
 * separator. Prefixed names go to the user, common and desktop folders, and `::` goes to the
 * working directory. An exclusion list hides names from the index, and names that climb out of
 * their folder are refused and logged. ReadWhole and WriteWhole go through FileOpen, so each check
 * covers both resolving and opening. The later tests cover listings through FindNextFileName and
 * TFolderWalker, and links that loop back while the index is built.
 */
#include "framework/core/FileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TFolderWalker.h"

namespace {

// Returns "<missing>" when the open fails, so a refusal shows up as its own value rather than as
// an empty file.
std::string ReadWhole(const char* name) {
    TFile* file = FileOpen(name, kFileModeReadBinary);
    if (!file) return "<missing>";
    // The string is sized from GetLength, so one FileRead fills it; a short read would leave NUL
    // bytes at its end.
    std::string out(file->GetLength(), '\0');
    FileRead(file, out.data(), static_cast<unsigned>(out.size()));
    FileClose(file);
    return out;
}

bool WriteWhole(const char* name, const std::string& bytes) {
    TFile* file = FileOpen(name, kFileModeWriteBinary);
    if (!file) return false;
    // True only when every byte was written; the handle is closed either way.
    const bool whole = FileWrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) == bytes.size();
    FileClose(file);
    return whole;
}

// All six spellings, with or without assets/ and with backslashes, reach the same file.
// ResolvePath with true returns the stored name with its case on disk, assets/Data/Items.XML.
TEST(FileNames, AssetNamesResolveInAnyCaseAndWithEitherSeparator) {
    ScratchFileSystem files;
    files.Write("run/assets/Data/Items.XML", "items");
    BuildNameIndex();
    for (const char* name : {"data/items.xml", "Data/Items.XML", "DATA/ITEMS.xml", "assets/data/items.xml",
                             "assets\\data\\items.xml", "Assets\\Data\\Items.xml"}) {
        EXPECT_EQ(ReadWhole(name), "items") << name;
    }
    EXPECT_EQ(std::string(ResolvePath("data/items.xml", true).CStr()), "assets/Data/Items.XML");
}

TEST(FileNames, ExclusionListTokens) {
    const struct {
        const char* text;
        std::vector<const char*> excluded;
        std::vector<const char*> kept;
        bool sawReset;
    } cases[] = {
        {"a.png -* b.png", {"b.png"}, {"a.png"}, true},
        {"A.PNG\tb.png\r\nc.png", {"a.png", "b.png", "c.png"}, {}, false},
        {"a.png -*", {}, {"a.png"}, true},
    };
    // Each case gets its own scratch file system, whose constructor calls ResetFileNames, so
    // exclusions from one case do not reach the next.
    for (const auto& c : cases) {
        ScratchFileSystem files;
        files.Write("run/assets/a.png", "a");
        files.Write("run/assets/b.png", "b");
        files.Write("run/assets/c.png", "c");
        files.Write("run/final.txt", c.text);
        EXPECT_EQ(LoadAssetExclusionList(c.text, false), c.sawReset) << c.text;
        // The index is built after the list is loaded, and the excluded names are then expected to
        // be absent from it.
        BuildNameIndex();
        for (const char* name : c.excluded) EXPECT_FALSE(FileExists(name)) << c.text << ": " << name;
        for (const char* name : c.kept) EXPECT_TRUE(FileExists(name)) << c.text << ": " << name;
    }
}

// No LoadAssetExclusionList call appears here, yet the list in run/final.txt takes effect. Reading
// user:scores.dat reports it missing even though it is on disk, while writing still reaches
// user/scores.dat.
TEST(FileNames, ExcludedUserNamesCanStillBeWritten) {
    ScratchFileSystem files;
    files.Write("run/final.txt", "user:scores.dat");
    files.Write("user/scores.dat", "old");
    BuildNameIndex();
    EXPECT_EQ(ReadWhole("user:scores.dat"), "<missing>");
    EXPECT_TRUE(WriteWhole("user:scores.dat", "new"));
    EXPECT_EQ(files.Read("user/scores.dat"), "new");
}

// Each name leaves its prefix's folder through "..", with either separator and any case of prefix,
// or gives an absolute path. ResolvePath returns an empty name in both modes, and a write open
// fails. The log is checked only for the first name. secret.txt stays unchanged, and ".." inside a
// file name, as in a..b.txt, is still accepted.
TEST(FileNames, NamesThatLeaveTheirFolderAreRefusedAndLogged) {
    ScratchFileSystem files;
    files.Write("secret.txt", "secret");
    files.Write("run/inside.txt", "inside");
    BuildNameIndex();
    const std::string secret = files.Path("secret.txt");
    for (const std::string& name : std::vector<std::string>{"user:../secret.txt", "USER:..\\secret.txt", "common:a/../../secret.txt",
                                   "desktop:../secret.txt", "user:" + secret, "::../secret.txt", "::" + secret}) {
        EXPECT_EQ(ResolvePath(name.c_str(), true).Length(), 0u) << name;
        EXPECT_EQ(ResolvePath(name.c_str(), false).Length(), 0u) << name;
        EXPECT_EQ(FileOpen(name.c_str(), kFileModeWriteBinary), nullptr) << name;
    }
    EXPECT_NE(files.Log().find("Refused file name that leaves its folder: user:../secret.txt"), std::string::npos);
    EXPECT_EQ(files.Read("secret.txt"), "secret");
    EXPECT_EQ(ReadWhole("::inside.txt"), "inside");
    EXPECT_TRUE(WriteWhole("user:a..b.txt", "dots inside a name are fine"));
}

// The desktop folder is set to an empty string, so desktop: names resolve to an empty name and
// cannot be opened for writing.
TEST(FileNames, PrefixesWithoutAFolderResolveToNothing) {
    ScratchFileSystem files;
    SetSpecialFolders(files.Path("user").c_str(), files.Path("common").c_str(), "");
    EXPECT_EQ(ResolvePath("desktop:shot.png", false).Length(), 0u);
    EXPECT_EQ(FileOpen("desktop:shot.png", kFileModeWriteBinary), nullptr);
}

// A write creates the missing saves/slot1 folders under the user folder. After a read of
// user:prefs.dat succeeds, FileExists still answers true once the file is deleted, so the answer
// comes from the cache and not from the disk.
TEST(FileNames, UserWritesMakeTheirFoldersAndLaterReadsUseTheCache) {
    ScratchFileSystem files;
    BuildNameIndex();
    EXPECT_FALSE(FileExists("user:saves/slot1/state.dat"));
    ASSERT_TRUE(WriteWhole("user:saves/slot1/state.dat", "state"));
    EXPECT_EQ(files.Read("user/saves/slot1/state.dat"), "state");

    ASSERT_TRUE(WriteWhole("user:prefs.dat", "prefs"));
    EXPECT_EQ(ReadWhole("user:prefs.dat"), "prefs");
    std::filesystem::remove(files.Path("user/prefs.dat"));
    EXPECT_TRUE(FileExists("user:prefs.dat")) << "the first successful read is cached";
}

// Files already in the user and common folders when the index is built are found by lower-case
// prefixed names. FindNextFileName returns the stored name lower-cased and with its user: prefix.
TEST(FileNames, UserAndCommonFoldersAreIndexedWithTheirPrefixes) {
    ScratchFileSystem files;
    files.Write("user/Strings_DE.xml", "de");
    files.Write("common/display.xml", "display");
    BuildNameIndex();
    EXPECT_EQ(ReadWhole("user:strings_de.xml"), "de");
    EXPECT_EQ(ReadWhole("common:display.xml"), "display");
    TString name;
    ASSERT_TRUE(FindNextFileName("user:string", name, false));
    EXPECT_STREQ(name.CStr(), "user:strings_de.xml");
}

// "Scripts/" matches only names below that folder, in any case: scriptsx.lua shares the letters
// but not the slash, so it is left out. sub/b.lua appears only when recurse is true. Names come
// back lower-cased without assets/. The second pass gets the full list again, so after returning
// false the next call starts a new listing.
TEST(FileNames, ListingBelowAFolder) {
    ScratchFileSystem files;
    files.Write("run/assets/scripts/a.lua", "");
    files.Write("run/assets/scripts/sub/b.lua", "");
    files.Write("run/assets/scriptsx.lua", "");
    BuildNameIndex();
    for (bool recurse : {false, true}) {
        std::vector<std::string> names;
        TString name;
        while (FindNextFileName("Scripts/", name, recurse)) names.push_back(name.CStr());
        const std::vector<std::string> expected =
            recurse ? std::vector<std::string>{"scripts/a.lua", "scripts/sub/b.lua"} : std::vector<std::string>{"scripts/a.lua"};
        EXPECT_EQ(names, expected) << recurse;
    }
}

// Names are sorted by byte value, so capitals come first: Alpha, Gamma, beta, folder, zeta. The
// walker's folder name is taken relative to the working directory run/.
TEST(FileNames, FolderListingsAreSortedAndSkipDots) {
    ScratchFileSystem files;
    for (const char* name : {"zeta", "Alpha", "beta", "Gamma"}) files.Write(std::string("run/list/") + name, "");
    std::filesystem::create_directories(files.Path("run/list/folder"));
    TFolderWalker walker("list");
    std::vector<std::string> names;
    TString name;
    bool isFolder = false;
    while (walker.Next(name, &isFolder)) names.push_back(std::string(name.CStr()) + (isFolder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gamma", "beta", "folder/", "zeta"}));

    // Reset starts a new walk. With a null isFolder pointer the walker skips folders, which leaves
    // the four files.
    walker.Reset("list");
    names.clear();
    while (walker.Next(name, nullptr)) names.push_back(name.CStr());
    EXPECT_EQ(names.size(), 4u) << "folders are skipped without isFolder";
}

// Names after :: keep their case, so the mixed-case path is found as written. A write open of a
// new name under :: returns null.
TEST(FileNames, WorkingDirectoryNamesKeepTheirCase) {
    ScratchFileSystem files;
    files.Write("run/Mixed/Case.TXT", "case");
    EXPECT_EQ(ReadWhole("::Mixed/Case.TXT"), "case");
    EXPECT_EQ(FileOpen("::missing.txt", kFileModeWriteBinary), nullptr);
}

// Three links loop back: up points at the user folder, here at saves itself, and parent at the
// folder above data. Indexing must still finish, list under user: only user:saves/slot1.dat, once,
// and log the loop.
TEST(FileNames, LinksThatLeadBackIntoTheirFolderAreIndexedOnce) {
    ScratchFileSystem files;
    files.Write("user/saves/slot1.dat", "slot");
    std::filesystem::create_directory_symlink(files.Path("user"), files.Path("user/saves/up"));
    std::filesystem::create_directory_symlink(".", files.Path("user/saves/here"));
    files.Write("run/assets/data/items.xml", "items");
    std::filesystem::create_directory_symlink("..", files.Path("run/assets/data/parent"));
    BuildNameIndex();
    EXPECT_EQ(ReadWhole("user:saves/slot1.dat"), "slot");
    EXPECT_EQ(ReadWhole("data/items.xml"), "items");
    std::vector<std::string> names;
    TString name;
    while (FindNextFileName("user:", name, true)) names.push_back(name.CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"user:saves/slot1.dat"}));
    EXPECT_NE(files.Log().find("leads back into itself"), std::string::npos);
}

}  // namespace

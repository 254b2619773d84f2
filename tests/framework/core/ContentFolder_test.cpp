#include "framework/core/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/TemporaryFolder.h"

namespace {

constexpr const char* kInstalled = "../share/games/shop";

struct Case {
    const char* what;
    std::vector<std::string> folders;  // made below the scratch folder
    const char* programFolder;         // below the scratch folder, ending in "/"
    const char* installedContent;
    const char* expected;  // below the scratch folder, ending in "/"
};

// The program's own folder wins when the assets sit beside it (a build tree, a copied folder);
// an installed tree is found from the program's folder; the working folder plays no part.
const Case kCases[] = {
    {"assets beside the program", {"build/bin/assets"}, "build/bin/", kInstalled, "build/bin/"},
    {"an installed tree",
     {"usr/games", "usr/share/games/shop/assets"},
     "usr/games/",
     kInstalled,
     "usr/share/games/shop/"},
    {"assets beside an installed program win",
     {"usr/games/assets", "usr/share/games/shop/assets"},
     "usr/games/",
     kInstalled,
     "usr/games/"},
    {"an installed folder without assets",
     {"usr/games", "usr/share/games/shop"},
     "usr/games/",
     kInstalled,
     "usr/games/"},
    {"no content anywhere", {"usr/games"}, "usr/games/", kInstalled, "usr/games/"},
    {"a program that names no installed folder",
     {"usr/games", "usr/share/games/shop/assets"},
     "usr/games/",
     "",
     "usr/games/"},
};

TEST(ContentFolder, IsFoundFromTheProgramsOwnFolder) {
    for (const Case& c : kCases) {
        const os::TemporaryFolder scratch;
        for (const std::string& folder : c.folders) std::filesystem::create_directories(scratch.File(folder));
        EXPECT_EQ(FindContentFolder(scratch.File(c.programFolder), c.installedContent), scratch.File(c.expected))
            << c.what;
    }
}

TEST(ContentFolder, OfAProgramInNoKnownFolderIsNone) { EXPECT_EQ(FindContentFolder("", kInstalled), ""); }

}  // namespace

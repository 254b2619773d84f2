/*
 * Tests GetAppDataFolder and GetDesktopFolder with XDG_DATA_HOME pointed at a temporary folder,
 * and also tests MakeInstallKey. GetAppDataFolder writes a path of data home, publisher and title,
 * ending in "/", into the caller's buffer, makes the folder and returns 0. Once the "publisher"
 * setting is set, it names the publisher folder.
 */
#include "framework/core/AppDataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/core/InstallKey.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/TemporaryFolder.h"

namespace {

class DataHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is kept only if there was one, so TearDown can unset the variable instead
        // of leaving it empty.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        // Settings are cleared on both sides so that a publisher set in one test never reaches the
        // next.
        TSettingsMap::Clear();
    }
    void TearDown() override {
        if (oldDataHome_) {
            setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        TSettingsMap::Clear();
    }
    os::TemporaryFolder folder_;
    std::optional<std::string> oldDataHome_;
};

TEST_F(DataHomeTest, MakesPublisherAndTitleFolders) {
    char buffer[512];
    ASSERT_EQ(GetAppDataFolder(false, "Boutique Rush", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), folder_.File("data/Northgale/Boutique Rush/"));
    EXPECT_TRUE(std::filesystem::is_directory(buffer));

    TSettingsMap::Set("publisher", "Atelier Games");
    ASSERT_EQ(GetAppDataFolder(true, "Boutique Rush", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), folder_.File("data/Atelier Games/Boutique Rush/"));
}

// A buffer that is too small gets back the length the path needs, is left as it was, and no folder
// is made. A null title or a null buffer returns -1.
TEST_F(DataHomeTest, ShortBuffersGetTheLengthAndNullsFail) {
    const std::string expected = folder_.File("data/Northgale/Title/");
    char small[8] = "unset";
    EXPECT_EQ(GetAppDataFolder(false, "Title", small, sizeof small), static_cast<int>(expected.size()));
    EXPECT_STREQ(small, "unset");
    EXPECT_FALSE(std::filesystem::exists(expected)) << "nothing is made for a short buffer";
    EXPECT_EQ(GetAppDataFolder(false, nullptr, small, sizeof small), -1);
    EXPECT_EQ(GetAppDataFolder(false, "Title", nullptr, 0), -1);
    EXPECT_EQ(GetDesktopFolder(nullptr, 0), -1);
}

// The key is the canonical path with links resolved, lower-cased. A path that doesn't exist is
// only lower-cased.
TEST(InstallKey, ResolvesLinksAndLowerCases) {
    os::TemporaryFolder folder;
    std::filesystem::create_directories(folder.File("Games/Boutique"));
    std::filesystem::create_directory_symlink(folder.File("Games/Boutique"), folder.File("Link"));
    const TString viaLink = MakeInstallKey(folder.File("Link").c_str());
    const TString direct = MakeInstallKey(folder.File("Games/Boutique").c_str());
    EXPECT_EQ(viaLink, direct);
    TString expected = std::filesystem::canonical(folder.File("Games/Boutique")).string().c_str();
    expected.ToLower();
    EXPECT_STREQ(direct.CStr(), expected.CStr());
    EXPECT_STREQ(MakeInstallKey("/No/Such/Place").CStr(), "/no/such/place");
}

}  // namespace

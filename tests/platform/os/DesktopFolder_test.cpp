/*
 * Tests os::DesktopFolder under a scratch HOME and XDG_CONFIG_HOME. It expects an empty result
 * when no desktop folder exists, the Desktop folder once that exists, and the XDG_DESKTOP_DIR
 * entry in user-dirs.dirs over Desktop once that entry is written. ScratchHome saves both
 * variables, points them into a temporary folder and restores them when it is destroyed.
 */
#include "platform/os/DesktopFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/TemporaryFolder.h"

namespace {

// Points HOME and XDG_CONFIG_HOME into a scratch folder for one test.
class ScratchHome {
public:
    ScratchHome() {
        // Values are saved before they are overwritten. An unset variable leaves its slot empty,
        // so Restore unsets it again.
        Save("HOME", oldHome_);
        Save("XDG_CONFIG_HOME", oldConfig_);
        setenv("HOME", folder_.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder_.File("config").c_str(), 1);
        // The config folder must exist for the test to write user-dirs.dirs into it.
        std::filesystem::create_directories(folder_.File("config"));
    }
    ~ScratchHome() {
        Restore("HOME", oldHome_);
        Restore("XDG_CONFIG_HOME", oldConfig_);
    }
    const os::TemporaryFolder& Folder() const { return folder_; }

private:
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            setenv(name, slot->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    os::TemporaryFolder folder_;
    std::optional<std::string> oldHome_, oldConfig_;
};

TEST(DesktopFolder, UserDirsSettingThenDesktopThenNothing) {
    ScratchHome home;
    EXPECT_EQ(os::DesktopFolder(), "") << "no desktop folder exists";

    std::filesystem::create_directories(home.Folder().File("Desktop"));
    EXPECT_EQ(os::DesktopFolder(), home.Folder().File("Desktop"));

    std::filesystem::create_directories(home.Folder().File("Schreibtisch"));
    // "$HOME" in the entry must resolve to the scratch home, because the expected path lies under
    // it. Desktop still exists here, so the setting takes precedence over it.
    std::ofstream(home.Folder().File("config/user-dirs.dirs")) << "# written by xdg-user-dirs-update\n"
                                                                 << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(os::DesktopFolder(), home.Folder().File("Schreibtisch"));
}

}  // namespace

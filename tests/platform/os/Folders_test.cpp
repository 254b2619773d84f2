/*
 * Tests the XDG and home folder lookups, CreateFolder, CreateFolders, FolderExists, and the
 * removal of a TemporaryFolder with its contents. ScopedEnv sets or unsets one variable for a
 * scope and restores the earlier state in its destructor. A table of XdgCase rows covers each
 * base-directory lookup with one loop.
 */
#include "platform/os/Folders.h"
#include "platform/os/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. An empty old_ means the variable was unset before, so the
    // destructor unsets it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. Every caller here passes a
    // string literal.
    const char* name_;
    std::optional<std::string> old_;
};

struct XdgCase {
    const char* variable;
    std::string (*folder)();
    const char* value;
    const char* expected;
};

}  // namespace

TEST(Folders, XdgVariablesWinWhenAbsoluteElseDefaultsBelowHome) {
    ScopedEnv home("HOME", "/home/tester");
    // An absolute value is used as given. An unset, empty or relative value falls back to HOME
    // plus the standard suffix, for example "relative/path" gives "/home/tester/.local/share".
    const XdgCase cases[] = {
        {"XDG_DATA_HOME", os::DataHome, "/data", "/data"},
        {"XDG_DATA_HOME", os::DataHome, nullptr, "/home/tester/.local/share"},
        {"XDG_DATA_HOME", os::DataHome, "", "/home/tester/.local/share"},
        {"XDG_DATA_HOME", os::DataHome, "relative/path", "/home/tester/.local/share"},
        {"XDG_STATE_HOME", os::StateHome, "/state", "/state"},
        {"XDG_STATE_HOME", os::StateHome, nullptr, "/home/tester/.local/state"},
        {"XDG_CONFIG_HOME", os::ConfigHome, nullptr, "/home/tester/.config"},
        {"XDG_CACHE_HOME", os::CacheHome, nullptr, "/home/tester/.cache"},
    };
    for (const XdgCase& c : cases) {
        // Declared inside the loop, so each case's value is undone before the next case sets the
        // same variable.
        ScopedEnv variable(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
    }
}

TEST(Folders, HomeComesFromThePasswordDatabaseWhenHomeIsUnset) {
    // The real account's home is not known here, so the test checks only that the result is a
    // non-empty absolute path.
    ScopedEnv home("HOME", nullptr);
    std::string folder = os::HomeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
}

TEST(Folders, CreateFoldersMakesEveryMissingLevel) {
    os::TemporaryFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    std::string deep = temp.File("a/b/c");
    // Fails because the parents a and a/b do not exist yet.
    EXPECT_FALSE(os::CreateFolder(deep)) << "one level only";
    EXPECT_TRUE(os::CreateFolders(deep));
    EXPECT_TRUE(os::FolderExists(deep));
    EXPECT_TRUE(os::CreateFolders(deep)) << "existing is fine";

    std::ofstream(temp.File("plain")) << "x";
    EXPECT_FALSE(os::CreateFolders(temp.File("plain/sub"))) << "a file is in the way";
    // FolderExists is false for a regular file.
    EXPECT_FALSE(os::FolderExists(temp.File("plain")));
}

TEST(Folders, TemporaryFolderIsRemovedWithItsContents) {
    std::string path;
    {
        os::TemporaryFolder temp;
        path = temp.Path();
        ASSERT_TRUE(os::CreateFolders(temp.File("x/y")));
        std::ofstream(temp.File("x/y/file")) << "data";
    }
    EXPECT_FALSE(os::FolderExists(path));
}

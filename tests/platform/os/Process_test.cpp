/*
 * Checks that the running program's path is absolute and names this test binary, that
 * LaunchProgram hands an argument to the program as one piece with no shell, and that a program
 * not found anywhere is reported as a failure.
 */
#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/os/TemporaryFolder.h"

namespace os {
namespace {

TEST(Process, ProgramPathIsThisTestProgram) {
    const std::string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("test_platform_os"), std::string::npos);
}

TEST(Process, LaunchesWithArgumentsAndNoShell) {
    TemporaryFolder folder;
    // The semicolon and the echo stay part of one file name; a shell would split them into two
    // commands.
    const std::string target = folder.File("made; echo not-a-shell");
    ASSERT_TRUE(LaunchProgram("touch", {target}));
    bool exists = false;
    // The launched program runs on its own, so the file is polled for up to 200 times 5 ms, about
    // a second.
    for (int i = 0; i < 200 && !exists; ++i) {
        exists = std::ifstream(target).good();
        if (!exists) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(exists);
}

TEST(Process, MissingProgramIsReported) {
    EXPECT_FALSE(LaunchProgram("no-such-program-anywhere", {}));
}

}  // namespace
}  // namespace os

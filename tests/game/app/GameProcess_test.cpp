// The game's program as a process, for what only a process shows: the limits the system puts on it
// and the signals it is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/TemporaryFolder.h"
#include "tests/game/GameProcess.h"

namespace {

// Under a file size limit smaller than the player's preferences (ulimit -f), a save fails instead of
// ending the game: the failure is written down somewhere readable (the log cannot grow either, so
// the standard error stream in the end), no temporary file is left, and the game quits on SIGTERM
// as it should. Before, SIGXFSZ ended the game at the save (exit 153), leaving "prefs.dat.tmp".
TEST(GameProcess, UnderAFileSizeLimitSavesFailAndTheGameRunsOn) {
    const os::TemporaryFolder scratch;
    GameProcess game({GAME_PROGRAM, {"--multiple"}, scratch.Path(), "", 128});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor("Device identifier", std::chrono::seconds(120))) << game.Written();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(game.HasExited()) << "the game runs on";
    const int status = game.Signal(SIGTERM, std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "SIGTERM ends the game";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(GameProcess::ExitCode(status), 0);
    EXPECT_NE(game.Written().find("Could not save user:prefs.dat (write: File too large)"), std::string::npos)
        << game.Written();
    const std::vector<std::string> temporary = game.FilesEndingIn(".tmp");
    EXPECT_TRUE(temporary.empty()) << temporary.front();
}

}  // namespace

// Writes that fail, as on a full disk or past the file size limit (ulimit -f): the process goes on
// (the runner catches SIGXFSZ), a log line that cannot be written goes to the fallback file and
// then to the standard error stream, and a failed save is logged and leaves no temporary file.
// Before, SIGXFSZ ended the process in the middle of the save, and log lines that could not be
// written were dropped.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileTestSupport.h"
#include "framework/core/DebugLog.h"
#include "framework/core/SafeFileSave.h"
#include "platform/os/QuitSignals.h"

namespace {

constexpr rlim_t kFileSizeLimit = 4096;

[[noreturn]] void LogAndSavePastTheLimit() {
    const os::QuitSignals signals;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = kFileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    DebugLog("a line too long for the limit %s", std::string(kFileSizeLimit, 'x').c_str());
    const std::string prefs(2 * kFileSizeLimit, 'p');
    const bool saved = SaveFileSafely("user:prefs.dat", prefs.data(), prefs.size());
    std::_Exit(saved ? 1 : 0);
}

TEST(FailedWrites, ALimitedWriteFailsAndLeavesATrace) {
    ScratchFileSystem files;
    {
        const EnvironmentValue stateHome("XDG_STATE_HOME", files.Path("state"));
        // Forked as it is, so that the child writes in this test's folders.
        EXPECT_EXIT(LogAndSavePastTheLimit(), ::testing::ExitedWithCode(0), "a line too long for the limit xxx");
    }

    EXPECT_NE(files.Log().find("Could not save user:prefs.dat (write: File too large)"), std::string::npos)
        << files.Log();
    EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat.tmp")));
    EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat")));
}

}  // namespace

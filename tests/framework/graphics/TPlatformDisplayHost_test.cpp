/*
 * A death test for the display host's process exit. A child process builds a platform around a
 * fresh application and registers an atexit handler that writes to stderr whether the helper
 * thread is still running. It then calls ExitProcess(7), and the test expects exit code 7 and the
 * "helper stopped" line.
 */
#include "framework/graphics/TPlatformDisplayHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "platform/os/TemporaryFolder.h"

namespace {

TPlatformImpl* exitingApplication = nullptr;

void ReportHelperAtExit() {
    std::fputs(exitingApplication->IsHelperThreadRunning() ? "helper running\n" : "helper stopped\n", stderr);
}

// A fatal display failure ends the process; the platform's helper thread has stopped before the
// process's static objects go.
TEST(PlatformDisplayHostDeathTest, EndingTheProcessStopsTheHelperThreadFirst) {
    // The threadsafe style re-executes the test binary for the child instead of forking, which
    // suits a child that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            os::TemporaryFolder scratch;
            setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
            auto application = TPlatformImpl::Create("", true, VersionBlock{"Shop", "shop", {1, 0, 0, 0}});
            exitingApplication = application.get();
            auto platform = std::make_unique<TPlatform>(std::move(application));
            std::atexit(ReportHelperAtExit);
            TPlatformDisplayHost().ExitProcess(7);
        },
        ::testing::ExitedWithCode(7), "helper stopped");
}

}  // namespace

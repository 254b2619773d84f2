#include "platform/os/QuitSignals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/os/TemporaryFolder.h"

namespace {

class QuitSignalsTest : public ::testing::Test {
protected:
    QuitSignalsTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitSignalsTest, TheFirstSignalOnlyAsksToQuit) {
    for (int number : {SIGTERM, SIGINT}) {
        {
            const os::QuitSignals signals;
            EXPECT_FALSE(os::QuitSignalReceived());
            std::raise(number);
            EXPECT_TRUE(os::QuitSignalReceived()) << number;
        }
        EXPECT_FALSE(os::QuitSignalReceived()) << "forgotten when the handlers go";
    }
}

TEST_F(QuitSignalsTest, ASecondSignalEndsTheProcessAtOnce) {
    for (int number : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                const os::QuitSignals signals;
                std::raise(number);
                usleep(1100 * 1000);
                std::raise(number);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(number), "")
            << number;
    }
}

// `timeout` and service managers send one request to the process and to its group: both copies
// arrive together and must not end the process before it could quit well.
TEST_F(QuitSignalsTest, OneRequestDeliveredTwiceAtOnceOnlyAsksToQuit) {
    for (int number : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                const os::QuitSignals signals;
                std::raise(number);
                std::raise(number);
                std::_Exit(os::QuitSignalReceived() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << number;
    }
}

TEST_F(QuitSignalsTest, TheHandlersFoundArePutBack) {
    EXPECT_EXIT(
        {
            { const os::QuitSignals signals; }
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// Writes 1 KiB past a file size limit of 512 bytes; exits 0 when the write failed with EFBIG.
[[noreturn]] void WritePastTheLimit(const std::string& path) {
    const os::QuitSignals signals;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
    FILE* file = std::fopen(path.c_str(), "w");
    char block[1024] = {};
    const bool failed = std::fwrite(block, 1, sizeof block, file) < sizeof block || std::fflush(file) != 0;
    std::fprintf(stderr, "%s %d\n", failed ? "failed" : "written", errno);
    std::_Exit(failed && errno == EFBIG ? 0 : 1);
}

// Past the file size limit (ulimit -f) a write fails with EFBIG instead of ending the process.
TEST_F(QuitSignalsTest, AWritePastTheFileSizeLimitFails) {
    os::TemporaryFolder folder;
    EXPECT_EXIT(WritePastTheLimit(folder.File("big")), ::testing::ExitedWithCode(0), "failed");
}

}  // namespace

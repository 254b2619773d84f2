/*
 * Exercises SingleInstanceLock across real processes. Each test points XDG_RUNTIME_DIR at a
 * temporary folder, so a lock file lands there as the name plus ".lock", and forks children that
 * try the same or another name. A child reports what it saw through its exit code. The holder then
 * checks that a second copy's request to come forward arrives once, that the lock goes with its
 * holder, and that a late request or an unusable folder does no harm.
 */
#include "platform/os/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/os/TemporaryFolder.h"

namespace os {
namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
    // Whether the variable was set at all is kept apart from its value, so TearDown can unset it
    // instead of leaving it set to an empty string.
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) saved_ = old;
        hadOld_ = old != nullptr;
        setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_)
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    TemporaryFolder folder_;
    std::string saved_;
    bool hadOld_ = false;
};

// A second copy is another process: flock holds between open file descriptions, so a child
// that opens the file itself sees the lock exactly as a second program would.
int InChild(const std::string& name) {
    pid_t child = fork();
    if (child == 0) {
        SingleInstanceLock second(name);
        // Exit codes: 10 the child got the lock, 40 it failed although nobody else holds it, 20 it
        // asked the holder to come forward and the request went through, 30 asking failed.
        _exit(second.Held() ? 10 : !second.HeldElsewhere() ? 40 : second.AskHolderToComeForward() ? 20 : 30);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit normally gives -1, so a crash never matches an expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SingleInstanceLockTest, SecondCopyIsRefusedAndAsksTheFirstToComeForward) {
    SingleInstanceLock first("usrgamesboutique_MUTEX");
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(first.Path(), folder_.File("usrgamesboutique_MUTEX.lock"));
    // No request may be pending before any second copy has run.
    EXPECT_FALSE(SingleInstanceLock::TakeComeForwardRequest());
    EXPECT_EQ(InChild("usrgamesboutique_MUTEX"), 20);
    bool requested = false;
    // The request reaches this process asynchronously, so it is polled up to 100 times at 5 ms.
    for (int i = 0; i < 100 && !requested; ++i) {
        requested = SingleInstanceLock::TakeComeForwardRequest();
        if (!requested) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(requested);
    // Taking the request clears it, so a second take finds nothing.
    EXPECT_FALSE(SingleInstanceLock::TakeComeForwardRequest());
}

TEST_F(SingleInstanceLockTest, ReleasedWithTheHolderAndIndependentPerName) {
    {
        SingleInstanceLock first("a_MUTEX");
        ASSERT_TRUE(first.Held());
        EXPECT_EQ(InChild("b_MUTEX"), 10);
    }
    // Once first is destroyed at the end of the block, a new process gets the same name.
    EXPECT_EQ(InChild("a_MUTEX"), 10);
}

// A second copy may read the holder's process id just before the holder lets go, and send its
// request after: the holder, already shutting down, must not die of it.
TEST_F(SingleInstanceLockTest, ARequestArrivingDuringShutDownIsHarmless) {
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    // The child takes and drops the lock, then signals ready and blocks on go, so the parent's
    // SIGUSR1 arrives after the lock is gone but while the child still runs.
    const pid_t first = fork();
    if (first == 0) {
        {
            SingleInstanceLock lock("late_MUTEX");
            if (!lock.Held()) _exit(3);
        }
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        if (read(go[0], &byte, 1) != 1) _exit(5);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(kill(first, SIGUSR1), 0);
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    // A child ended by the signal shows up here with the signal's number.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

TEST_F(SingleInstanceLockTest, VeryLongNamesStillLock) {
    // A name over 400 characters long must still lock and still be seen by a second copy.
    const std::string name = std::string(400, 'd') + "boutique_MUTEX";
    SingleInstanceLock first(name);
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(InChild(name), 20);
}

TEST_F(SingleInstanceLockTest, AnUnusableLockFolderIsNotAnotherCopy) {
    // The slashes name folders that do not exist, so no lock file can be opened; neither Held nor
    // HeldElsewhere is then true.
    SingleInstanceLock lock("no/such/folder/x_MUTEX");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
}

}  // namespace
}  // namespace os

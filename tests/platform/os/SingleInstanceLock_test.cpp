#include "platform/os/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/os/TemporaryFolder.h"

namespace os {
namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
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
        _exit(second.Held() ? 10 : !second.HeldElsewhere() ? 40 : second.AskHolderToComeForward() ? 20 : 30);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SingleInstanceLockTest, SecondCopyIsRefusedAndAsksTheFirstToComeForward) {
    SingleInstanceLock first("usrgamesboutique_MUTEX");
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(first.Path(), folder_.File("usrgamesboutique_MUTEX.lock"));
    EXPECT_FALSE(SingleInstanceLock::TakeComeForwardRequest());
    EXPECT_EQ(InChild("usrgamesboutique_MUTEX"), 20);
    bool requested = false;
    for (int i = 0; i < 100 && !requested; ++i) {
        requested = SingleInstanceLock::TakeComeForwardRequest();
        if (!requested) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(requested);
    EXPECT_FALSE(SingleInstanceLock::TakeComeForwardRequest());
}

TEST_F(SingleInstanceLockTest, ReleasedWithTheHolderAndIndependentPerName) {
    {
        SingleInstanceLock first("a_MUTEX");
        ASSERT_TRUE(first.Held());
        EXPECT_EQ(InChild("b_MUTEX"), 10);
    }
    EXPECT_EQ(InChild("a_MUTEX"), 10);
}

TEST_F(SingleInstanceLockTest, VeryLongNamesStillLock) {
    const std::string name = std::string(400, 'd') + "boutique_MUTEX";
    SingleInstanceLock first(name);
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(InChild(name), 20);
}

TEST_F(SingleInstanceLockTest, AnUnusableLockFolderIsNotAnotherCopy) {
    SingleInstanceLock lock("no/such/folder/x_MUTEX");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
}

}  // namespace
}  // namespace os

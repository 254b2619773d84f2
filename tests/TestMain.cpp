// The main of every test program: GoogleTest's, and a check that each test leaves the working
// folder where it found it. A test that moves it (a platform object started with -wd=, a scratch
// folder left behind) would otherwise make the tests after it fail, in a folder that may no longer
// exist, but only when the program runs whole and not one test per process as under ctest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string WorkingFolder() {
    char path[4096];
    return getcwd(path, sizeof path) ? path : "(a folder that no longer exists)";
}

class WorkingFolderCheck : public testing::EmptyTestEventListener {
public:
    bool Failed() const { return failed_; }

private:
    void OnTestStart(const testing::TestInfo&) override { start_ = WorkingFolder(); }
    void OnTestEnd(const testing::TestInfo& test) override {
        const std::string now = WorkingFolder();
        if (now == start_) return;
        std::fprintf(stderr, "[  FAILED  ] %s.%s left the working folder at %s (it started in %s)\n",
                     test.test_suite_name(), test.name(), now.c_str(), start_.c_str());
        failed_ = true;
        // Put back, so that one test's fault does not become the fault of every test after it.
        if (chdir(start_.c_str()) != 0) std::perror("chdir");
    }

    std::string start_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto* check = new WorkingFolderCheck;  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    return result != 0 || check->Failed() ? 1 : 0;
}

// The game's program as a process, for what only a process shows: the limits the system puts on it
// and the signals it is sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/TemporaryFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game started with its user folders in a scratch folder and its standard error read here.
class GameProcess {
public:
    explicit GameProcess(rlim_t fileSizeLimit) {
        for (const char* folder : {"data", "state", "runtime"})
            std::filesystem::create_directories(scratch_.File(folder));
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            if (text.rfind("XDG_", 0) != 0) environment.push_back(text);
        }
        environment.push_back("XDG_DATA_HOME=" + scratch_.File("data"));
        environment.push_back("XDG_STATE_HOME=" + scratch_.File("state"));
        environment.push_back("XDG_RUNTIME_DIR=" + scratch_.File("runtime"));
        std::vector<char*> envp;
        for (std::string& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        char program[] = GAME_PROGRAM;
        char multiple[] = "--multiple";
        char* argv[] = {program, multiple, nullptr};

        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            execve(program, argv, envp.data());
            _exit(127);
        }
        close(pipeFds[1]);
        reader_ = std::thread([this, fd = pipeFds[0]] {
            char buffer[4096];
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
                const std::lock_guard<std::mutex> hold(lock_);
                errors_.append(buffer, std::size_t(got));
            }
            close(fd);
        });
    }
    ~GameProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
    }

    bool Started() const { return pid_ > 0; }
    // Everything the game wrote down: its log, the log's fallback and its standard error.
    std::string Written() {
        const std::lock_guard<std::mutex> hold(lock_);
        return ReadFile(scratch_.File("data/Northgale/Boutique Rush/logfile.txt")) +
               ReadFile(scratch_.File("state/kindling.log")) + errors_;
    }
    // Waits until the text was written down; false when it was not within the time.
    bool WaitFor(const std::string& text, std::chrono::seconds within) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            if (Written().find(text) != std::string::npos) return true;
            if (HasExited()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool HasExited() {
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }
    // Sends the signal and waits for the end; the wait status, or -1 when the game did not end.
    int Signal(int number, std::chrono::seconds within) {
        kill(pid_, number);
        const auto end = std::chrono::steady_clock::now() + within;
        while (!HasExited() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return exited_ ? status_ : -1;
    }
    std::vector<std::string> FilesEndingIn(const std::string& ending) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_.Path())) {
            const std::string name = entry.path().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(name);
        }
        return found;
    }

private:
    os::TemporaryFolder scratch_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::mutex lock_;
    std::string errors_;
    std::thread reader_;
};

// Under a file size limit smaller than the player's preferences (ulimit -f), a save fails instead of
// ending the game: the failure is written down somewhere readable (the log cannot grow either, so
// the standard error stream in the end), no temporary file is left, and the game quits on SIGTERM
// as it should. Before, SIGXFSZ ended the game at the save (exit 153), leaving "prefs.dat.tmp".
TEST(GameProcess, UnderAFileSizeLimitSavesFailAndTheGameRunsOn) {
    GameProcess game(128);
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor("Device identifier", std::chrono::seconds(120))) << game.Written();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(game.HasExited()) << "the game runs on";
    const int status = game.Signal(SIGTERM, std::chrono::seconds(120));
    ASSERT_NE(status, -1) << "SIGTERM ends the game";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_NE(game.Written().find("Could not save user:prefs.dat (write: File too large)"), std::string::npos)
        << game.Written();
    const std::vector<std::string> temporary = game.FilesEndingIn(".tmp");
    EXPECT_TRUE(temporary.empty()) << temporary.front();
}

}  // namespace

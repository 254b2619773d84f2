// The game's program started as a process, headless, with its user folders (XDG_DATA_HOME,
// XDG_STATE_HOME, XDG_RUNTIME_DIR and HOME) below a folder the test gives, and its standard error
// read here: for what only a process shows (the limits the system puts on it, the signals it is
// sent, where it reads and writes once installed).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GameProcess {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        // The folder below which the user's folders are ("data", "state", "runtime", "home").
        std::string userFolders;
        // The folder the program is started in; the test's own when empty.
        std::string workingFolder;
        rlim_t fileSizeLimit = RLIM_INFINITY;
        // Variables ("NAME=value") set for the program in place of the test's own of that name.
        std::vector<std::string> environment = {};
    };

    explicit GameProcess(const Start& start) : userFolders_(start.userFolders) {
        for (const char* folder : {"data", "state", "runtime", "home"})
            std::filesystem::create_directories(UserFile(folder));
        std::vector<std::string> environment;
        const auto setHere = [&start](const std::string& text) {
            for (const std::string& set : start.environment)
                if (text.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0) return true;
            return false;
        };
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            if (text.rfind("XDG_", 0) != 0 && text.rfind("HOME=", 0) != 0 && !setHere(text)) environment.push_back(text);
        }
        environment.insert(environment.end(), start.environment.begin(), start.environment.end());
        environment.push_back("XDG_DATA_HOME=" + UserFile("data"));
        environment.push_back("XDG_STATE_HOME=" + UserFile("state"));
        environment.push_back("XDG_RUNTIME_DIR=" + UserFile("runtime"));
        environment.push_back("HOME=" + UserFile("home"));
        std::vector<char*> envp;
        for (std::string& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        std::vector<std::string> arguments{start.program};
        arguments.insert(arguments.end(), start.arguments.begin(), start.arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            if (!start.workingFolder.empty() && chdir(start.workingFolder.c_str()) != 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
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
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Where the game keeps a user's files: its profile, its log.
    static std::string GameDataFolder(const std::string& userFolders) {
        return userFolders + "/data/Northgale/Boutique Rush";
    }

    bool Started() const { return pid_ > 0; }
    // Everything the game wrote down: its log, the log's fallback and its standard error.
    std::string Written() {
        const std::lock_guard<std::mutex> hold(lock_);
        return ReadFile(GameDataFolder(userFolders_) + "/logfile.txt") + ReadFile(UserFile("state/kindling.log")) +
               errors_;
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
    // The program's exit code after a wait status; -1 when it ended by a signal.
    static int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

    std::vector<std::string> FilesEndingIn(const std::string& ending) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(userFolders_)) {
            const std::string name = entry.path().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(name);
        }
        return found;
    }

private:
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string UserFile(const std::string& name) const { return userFolders_ + "/" + name; }

    std::string userFolders_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::mutex lock_;
    std::string errors_;
    std::thread reader_;
};

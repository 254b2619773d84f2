/*
 * Reads the program's own path from /proc/self/exe and starts other programs with posix_spawnp,
 * reaping each child on a detached thread.
 */
#include "platform/os/Process.h"

#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace os {

std::string ProgramPath() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the length it returns.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    return std::string(path, size_t(length));
}

bool LaunchProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The detached thread waits on the child so that it does not linger as a zombie after it
    // exits.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace os

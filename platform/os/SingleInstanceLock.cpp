#include "platform/os/SingleInstanceLock.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/os/Folders.h"

namespace os {
namespace {

std::atomic<bool> comeForwardRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnComeForwardSignal(int) { comeForwardRequested.store(true); }

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && FolderExists(runtime)) return runtime;
    std::string state = StateHome();
    CreateFolders(state);
    return state;
}

// File names stop at 255 bytes; the end of the name holds the program's own file name.
std::string FileNameFor(const std::string& name) {
    constexpr size_t kLongest = 250;
    const std::string file = name + ".lock";
    return file.size() <= kLongest ? file : file.substr(file.size() - kLongest);
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& name) : path_(LockFolder() + "/" + FileNameFor(name)) {
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return;
    held_ = true;
    comeForwardRequested.store(false);
    struct sigaction action {};
    action.sa_handler = OnComeForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    const std::string pid = std::to_string(getpid());
    if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
}

// The request handler stays installed: a second copy may have read our process id just before
// we let go and send its request after, and the default action would end this process in the
// middle of its shut-down. A late request only sets the flag. (Programs we start do not inherit
// the handler, unlike an ignored signal.)
SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ < 0) return;
    if (held_) (void)!ftruncate(fd_, 0);
    close(fd_);  // closing the descriptor releases the flock
}

bool SingleInstanceLock::AskHolderToComeForward() const {
    if (fd_ < 0 || held_) return false;
    char text[32] = {};
    const ssize_t length = pread(fd_, text, sizeof text - 1, 0);
    if (length <= 0) return false;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (pid <= 1 || end == text) return false;
    return kill(pid_t(pid), SIGUSR1) == 0;
}

bool SingleInstanceLock::TakeComeForwardRequest() { return comeForwardRequested.exchange(false); }

}  // namespace os

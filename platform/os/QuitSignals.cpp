#include "platform/os/QuitSignals.h"

#include <time.h>

#include <atomic>

namespace os {
namespace {

// Lock-free, so the handler may touch them.
std::atomic<int> quitSignals{0};
std::atomic<long long> firstSignalMs{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<long long>::is_always_lock_free);

// One request is often delivered twice at once: `timeout`, a service manager or a shell sends it
// to the process and to its process group. Within this time of the first, a signal is that same
// request; a person who means "now" sends it again later.
constexpr long long kSameRequestMs = 1000;

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void OnQuitSignal(int number) {
    const long long now = NowMs();
    if (quitSignals.fetch_add(1) == 0) {
        firstSignalMs.store(now);
        return;
    }
    if (now - firstSignalMs.load() < kSameRequestMs) return;
    // A second request: nobody is waiting any longer.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void OnFileSizeSignal(int) {}

void Install(int number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, previous);
}

}  // namespace

QuitSignals::QuitSignals() {
    quitSignals.store(0);
    Install(SIGTERM, &OnQuitSignal, &previousTerm_);
    Install(SIGINT, &OnQuitSignal, &previousInt_);
    Install(SIGXFSZ, &OnFileSizeSignal, &previousFileSize_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    quitSignals.store(0);
}

bool QuitSignalReceived() { return quitSignals.load(std::memory_order_relaxed) > 0; }

}  // namespace os

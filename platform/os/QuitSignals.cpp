#include "platform/os/QuitSignals.h"

#include <atomic>

namespace os {
namespace {

// Lock-free, so the handler may touch it.
std::atomic<int> quitSignals{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnQuitSignal(int number) {
    if (quitSignals.fetch_add(1) == 0) return;
    // The second one: nobody is waiting any longer.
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

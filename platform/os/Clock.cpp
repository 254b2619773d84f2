/*
 * Time queries go to the installed ClockSource when there is one, else to CLOCK_MONOTONIC.
 * FakeClock installs itself when made and empties the slot when destroyed, so it decides the time
 * for as long as it lives.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <ctime>

namespace os {

namespace {

std::atomic<const ClockSource*> installedSource{nullptr};

uint32_t realMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // The 64-bit millisecond count is cut to its low 32 bits, so readings wrap around rather than
    // saturate.
    return static_cast<uint32_t>(ms);
}

}  // namespace

uint32_t MonotonicMilliseconds() {
    const ClockSource* source = installedSource.load(std::memory_order_acquire);
    return source ? source->NowMilliseconds() : realMilliseconds();
}

void SetClockSource(const ClockSource* source) {
    installedSource.store(source, std::memory_order_release);
}

FakeClock::FakeClock(uint32_t startMs) : now_(startMs) {
    SetClockSource(this);
}

FakeClock::~FakeClock() {
    SetClockSource(nullptr);
}

}  // namespace os

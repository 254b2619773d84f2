/*
 * Returns milliseconds from an installed time function when one is set, otherwise from the
 * monotonic clock. The function pointer is swapped atomically.
 */
#include "framework/core/PlatformTime.h"

#include "platform/os/Clock.h"

#include <atomic>

namespace {

std::atomic<uint32_t (*)()> timeSource{nullptr};

}  // namespace

uint32_t GetPlatformTime() {
    uint32_t (*source)() = timeSource.load(std::memory_order_acquire);
    return source ? source() : os::MonotonicMilliseconds();
}

void SetPlatformTimeSource(uint32_t (*source)()) { timeSource.store(source, std::memory_order_release); }

// The operating system's millisecond clock, with a seam so that tests can drive time by hand.
#pragma once

#include <cstdint>

namespace os {

// Anything that can tell the time in milliseconds; installed with SetClockSource.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t NowMilliseconds() const = 0;
};

// Milliseconds of a monotonic clock (wraps after about 49.7 days, as 32-bit tick counts do);
// read from the installed source when one is set.
uint32_t MonotonicMilliseconds();

// Installs a source that replaces the real clock; null restores it. The source must outlive its use.
void SetClockSource(const ClockSource* source);

// A clock that moves only when told to; installs itself for its lifetime.
class FakeClock : public ClockSource {
public:
    explicit FakeClock(uint32_t startMs = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint32_t NowMilliseconds() const override { return now_; }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }

private:
    uint32_t now_;
};

}  // namespace os

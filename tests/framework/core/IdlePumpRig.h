// The event pump's idle passes over work that a test chooses, on a fake clock that every wait of
// the pump moves on by exactly the time the pump asked for: what the pump sleeps for, and when the
// work runs. Nothing here sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/core/DueTime.h"
#include "framework/core/EventPump.h"
#include "platform/host/RecordingHostTransport.h"
#include "platform/os/Clock.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/framework/core/QuietPumpHost.h"

// A program whose idle work is the test's: the sound service, the main tasks and what is due come
// from the functions given.
class IdleWorkHost final : public QuietPumpHost {
public:
    std::function<void()> serviceSound = [] {};
    std::function<void()> runTasks = [] {};
    std::function<uint32_t()> due = [] { return kNothingDue; };

    void ServiceSound() override { serviceSound(); }
    void RunMainTasks() override { runTasks(); }
    uint32_t MillisecondsUntilDue() override { return due(); }
};

class IdlePumpRig {
public:
    // The clock is the test's (installed for the platform's time); a wait moves it on.
    explicit IdlePumpRig(os::FakeClock& clock)
        : clock(clock),
          link(transport, HostLink::Services{}),
          pump(source, host, link, transport, [] { return os::MonotonicMilliseconds(); }) {
        source.OnWait([this](uint32_t ms) {
            waits.push_back(ms);
            passTime(ms);
        });
    }

    TPlatformEvent Pass() {
        TPlatformEvent event;
        pump.Pump(event);
        return event;
    }
    // Passes until the clock has moved on by this much.
    void RunFor(uint32_t ms) {
        const uint32_t end = clock.NowMilliseconds() + ms;
        while (static_cast<int32_t>(clock.NowMilliseconds() - end) < 0) Pass();
    }
    uint32_t Now() const { return clock.NowMilliseconds(); }

    os::FakeClock& clock;
    platform::ScriptedEventSource source;
    platform::RecordingHostTransport transport;
    HostLink link;
    IdleWorkHost host;
    EventPump pump;
    // Every wait the pump asked for, in order.
    std::vector<uint32_t> waits;
    // What a wait does: moves the clock on by its length, unless a test lets time pass its own way.
    std::function<void(uint32_t)> passTime = [this](uint32_t ms) { clock.Advance(ms); };
};

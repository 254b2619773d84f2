// Where the event pump takes window-system events from: SDL in the program, a script in tests.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/window/NativeEvent.h"

namespace platform {

class NativeEventSource {
public:
    virtual ~NativeEventSource() = default;

    // Removes and returns the oldest waiting event.
    virtual std::optional<NativeEvent> Poll() = 0;
    // Removes a waiting quit request if there is one, leaving other events queued.
    virtual bool TakeQuit() = 0;
    // Queues a quit request behind the waiting events.
    virtual void PostQuit() = 0;
    // Blocks until an event arrives or the time runs out.
    virtual void Wait(uint32_t milliseconds) = 0;
    // Ends the wait in progress at once; with none in progress, the next poll or wait notices it.
    // It brings no event of its own. Safe to call from any thread.
    virtual void Wake() = 0;
    // Asks for one MouseHover event once the mouse rests inside the window.
    virtual void TrackHover() = 0;
};

}  // namespace platform

// Turns window-system events into framework events, one per pass, and does the frame's
// background work on passes that find nothing waiting.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/EventPumpHost.h"
#include "framework/core/HostLink.h"
#include "framework/core/TPlatformEvent.h"
#include "platform/window/NativeEventSource.h"

class EventPump {
public:
    // A click this soon after the window was activated only activates it.
    static constexpr uint32_t kActivationClickMilliseconds = 400;
    // The longest an idle pass sleeps when nothing is due, so that what is only looked at on a
    // pass (a quit signal, another copy of the program asking to come forward) is seen soon.
    static constexpr uint32_t kLongestIdleWait = 100;

    EventPump(platform::NativeEventSource& source, EventPumpHost& host, HostLink& hostLink,
              platform::HostTransport& transport, std::function<uint32_t()> clock)
        : source_(source), host_(host), hostLink_(hostLink), transport_(transport), clock_(std::move(clock)) {}

    void SetHosted(bool hosted) { hosted_ = hosted; }
    void SetPqHost(bool pqHost) { pqHost_ = pqHost; }
    bool IsHosted() const { return hosted_; }

    // One pass: fills exactly one event.
    void Pump(TPlatformEvent& out);

    bool IsActive() const { return active_; }
    // Whether the game counts as active to the display layer: the active flag, and while an
    // activation event waits to be reported, also the state that event will report.
    bool CountsAsActive() const { return active_ && (!activationEventPending_ || lastReportedActive_); }
    bool IsMinimizedPaused() const { return minimizedPaused_; }

private:
    bool IsClickSuppressed(bool isUp);
    void Map(const platform::NativeEvent& event, TPlatformEvent& out);
    void MapKeyDown(const platform::NativeEvent& event, TPlatformEvent& out);
    // What the window procedure does with an event, whether or not it becomes a framework event.
    void Dispatch(const platform::NativeEvent& event);
    void ChangeActivation(bool active, bool force);
    void OnActivateApp(bool active);
    void FillMouse(const platform::NativeEvent& event, uint32_t type, TPlatformEvent& out);
    uint32_t IdleWaitMilliseconds();

    platform::NativeEventSource& source_;
    EventPumpHost& host_;
    HostLink& hostLink_;
    platform::HostTransport& transport_;
    std::function<uint32_t()> clock_;

    bool hosted_ = false;
    bool pqHost_ = false;

    bool active_ = true;
    bool activationChanged_ = false;
    bool closeRequested_ = false;
    bool lastReportedActive_ = true;
    bool activationEventPending_ = false;
    bool minimizedPaused_ = false;
    bool offScreen_ = false;
    bool paintPending_ = false;
    bool mouseLeft_ = false;
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
    bool hoverArmed_ = false;
    bool clickSuppressionArmed_ = false;
    uint32_t clickSuppressionStart_ = 0;
    bool skippedLastWait_ = false;
};

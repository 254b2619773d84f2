// A source of native events that plays back a script: the stand-in for SDL in tests.
#pragma once
#include <atomic>
#include <deque>
#include <functional>

#include "platform/window/NativeEventSource.h"

namespace platform {

class ScriptedEventSource : public NativeEventSource {
public:
    void Push(const NativeEvent& event) { events_.push_back(event); }
    // Called with the length of every wait, so a test can move its clock on.
    void OnWait(std::function<void(uint32_t)> onWait) { onWait_ = std::move(onWait); }

    std::optional<NativeEvent> Poll() override;
    bool TakeQuit() override;
    void PostQuit() override { events_.push_back(NativeEvent::Of(NativeEventType::Quit)); }
    void Wait(uint32_t milliseconds) override;
    // Nothing here sleeps: a wake is only counted.
    void Wake() override { ++wakes_; }
    void TrackHover() override { ++hoverRequests_; }

    size_t Pending() const { return events_.size(); }
    int HoverRequests() const { return hoverRequests_; }
    int Waits() const { return waits_; }
    int Wakes() const { return wakes_.load(); }

private:
    std::deque<NativeEvent> events_;
    std::function<void(uint32_t)> onWait_;
    int hoverRequests_ = 0;
    int waits_ = 0;
    std::atomic<int> wakes_{0};
};

// Installs a source that the application's event pump reads instead of the window system (tests,
// replays, drivers of the whole game); null gives the window system back. The application object
// takes the installed source when it is made, and the source must outlive that object.
void SetScriptedEventSource(ScriptedEventSource* source);
ScriptedEventSource* GetScriptedEventSource();

}  // namespace platform

// Native events from SDL: keys as virtual-key codes, text as 8-bit characters, and the mouse
// hover that SDL does not report, emulated with a timer.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/window/NativeEventSource.h"

namespace platform {

class SdlEventSource : public NativeEventSource {
public:
    // How long the mouse must rest inside the window before it counts as hovering.
    static constexpr uint32_t kHoverMilliseconds = 400;

    // The clock that times the hover; SDL's tick count unless a test gives its own.
    explicit SdlEventSource(std::function<uint32_t()> ticks = SDL_GetTicks) : ticks_(std::move(ticks)) {}

    std::optional<NativeEvent> Poll() override;
    bool TakeQuit() override;
    void PostQuit() override { quitPosted_ = true; }
    void Wait(uint32_t milliseconds) override;
    void Wake() override;
    // As the desktop's hover tracking does, the rest is timed from the request too: a request made
    // again right after a hover, the mouse still resting, waits the full time instead of firing at
    // once on every poll.
    void TrackHover() override {
        hoverTracked_ = true;
        hoverRequestTicks_ = ticks_();
    }

    // Turns one SDL event into native events (none, one, or a key-down and its character).
    void Translate(const SDL_Event& event);
    // How soon the emulated hover falls due; UINT32_MAX when none is on its way. A wait ends then.
    uint32_t MillisecondsUntilHover() const;

private:
    std::optional<NativeEvent> HoverIfDue();

    std::deque<NativeEvent> pending_;
    bool quitPosted_ = false;
    std::function<uint32_t()> ticks_;
    bool hoverTracked_ = false;
    bool mouseInside_ = false;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
    uint32_t lastMotionTicks_ = 0;
    uint32_t hoverRequestTicks_ = 0;
};

}  // namespace platform

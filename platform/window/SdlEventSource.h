// Native events from SDL: keys as virtual-key codes, text as 8-bit characters, and the mouse
// hover that SDL does not report, emulated with a timer.
#pragma once
#include <SDL.h>

#include <deque>

#include "platform/window/NativeEventSource.h"

namespace platform {

class SdlEventSource : public NativeEventSource {
public:
    // How long the mouse must rest inside the window before it counts as hovering.
    static constexpr uint32_t kHoverMilliseconds = 400;

    std::optional<NativeEvent> Poll() override;
    bool TakeQuit() override;
    void PostQuit() override { quitPosted_ = true; }
    void Wait(uint32_t milliseconds) override;
    void TrackHover() override { hoverTracked_ = true; }

    // Turns one SDL event into native events (none, one, or a key-down and its character).
    void Translate(const SDL_Event& event);

private:
    std::optional<NativeEvent> HoverIfDue();

    std::deque<NativeEvent> pending_;
    bool quitPosted_ = false;
    bool hoverTracked_ = false;
    uint32_t lastMotionTicks_ = 0;
};

}  // namespace platform

/*
 * Turns SDL events into NativeEvents one SDL event at a time. Poll reads a single SDL event only
 * when pending_ is empty, and Translate adds none, one or two native events. These are handed out
 * in order, then a posted quit, then a hover that has come due. Wait sleeps on SDL's queue no
 * longer than the hover needs, and Wake pushes a private event type to cut that sleep short.
 */
#include "platform/window/SdlEventSource.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/window/VirtualKeys.h"
#include "platform/window/Windows1252.h"

namespace platform {
namespace {

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and right keys, so either side sets the
// bit.
uint32_t Modifiers(uint16_t mod) {
    uint32_t modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= kModifierShift;
    if (mod & KMOD_CTRL) modifiers |= kModifierControl;
    if (mod & KMOD_ALT) modifiers |= kModifierAlt;
    return modifiers;
}

NativeEvent MouseEvent(NativeEventType type, int x, int y) {
    NativeEvent event = NativeEvent::Of(type);
    event.x = x;
    event.y = y;
    // Mouse events carry the modifiers held at translation time, read from SDL's current state
    // rather than from the event.
    event.modifiers = Modifiers(SDL_GetModState());
    return event;
}

std::optional<MouseButton> ButtonOf(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Extra1;
    case SDL_BUTTON_X2: return MouseButton::Extra2;
    default: return std::nullopt;
    }
}

// Windows sends these as characters after the key-down; SDL's text input leaves them out.
std::optional<char> ControlCharacterOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return '\b';
    case SDLK_TAB: return '\t';
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    default: return std::nullopt;
    }
}

// An event of SDL's queue that only ends a wait.
Uint32 WakeEventType() {
    // Registered once, on first use; Translate and Wake both rely on this one number.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

void SdlEventSource::Translate(const SDL_Event& event) {
    // A wake event only ends a wait, so it yields no native event, and Poll falls through to a
    // quit or a hover.
    if (event.type == WakeEventType()) return;
    switch (event.type) {
    case SDL_QUIT:
        // The desktop session ending or a termination signal: nobody is there to answer a question,
        // so the program quits as if it had posted the quit itself and still saves on the way out.
        quitPosted_ = true;
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: pending_.push_back(NativeEvent::Of(NativeEventType::CloseRequest)); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: pending_.push_back(NativeEvent::Of(NativeEventType::FocusGained)); return;
        case SDL_WINDOWEVENT_FOCUS_LOST: pending_.push_back(NativeEvent::Of(NativeEventType::FocusLost)); return;
        case SDL_WINDOWEVENT_MINIMIZED: pending_.push_back(NativeEvent::Of(NativeEventType::Minimized)); return;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximizing maps to Restored as well, as NativeEventType has no separate value for it.
        case SDL_WINDOWEVENT_MAXIMIZED: pending_.push_back(NativeEvent::Of(NativeEventType::Restored)); return;
        case SDL_WINDOWEVENT_EXPOSED: pending_.push_back(NativeEvent::Of(NativeEventType::Exposed)); return;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            pending_.push_back(NativeEvent::Of(NativeEventType::MovedToDisplay));
            return;
        case SDL_WINDOWEVENT_ENTER:
            // Entering marks the mouse inside for hover timing but queues only an Other event.
            mouseInside_ = true;
            pending_.push_back(NativeEvent::Of(NativeEventType::Other));
            return;
        case SDL_WINDOWEVENT_LEAVE:
            mouseInside_ = false;
            // Leaving cancels the hover request, so no hover fires until tracking is asked for
            // again.
            hoverTracked_ = false;
            pending_.push_back(NativeEvent::Of(NativeEventType::MouseLeave));
            return;
        default: pending_.push_back(NativeEvent::Of(NativeEventType::Other)); return;
        }
    case SDL_DISPLAYEVENT:
        pending_.push_back(NativeEvent::Of(event.display.event == SDL_DISPLAYEVENT_NONE
                                               ? NativeEventType::Other
                                               : NativeEventType::DisplayChanged));
        return;
    case SDL_MOUSEMOTION:
        // Motion is only reported over the window (or while it holds the capture).
        mouseInside_ = true;
        mouseX_ = event.motion.x;
        mouseY_ = event.motion.y;
        // The motion time restarts the hover delay, so a hover comes only after the mouse has
        // rested.
        lastMotionTicks_ = ticks_();
        pending_.push_back(MouseEvent(NativeEventType::MouseMove, event.motion.x, event.motion.y));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        auto button = ButtonOf(event.button.button);
        if (!button) {
            pending_.push_back(NativeEvent::Of(NativeEventType::Other));
            return;
        }
        NativeEvent native = MouseEvent(event.type == SDL_MOUSEBUTTONDOWN ? NativeEventType::MouseDown
                                                                           : NativeEventType::MouseUp,
                                        event.button.x, event.button.y);
        native.button = *button;
        pending_.push_back(native);
        return;
    }
    case SDL_MOUSEWHEEL: {
        // Sideways scrolling has no framework event.
        int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (steps == 0) {
            pending_.push_back(NativeEvent::Of(NativeEventType::Other));
            return;
        }
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        NativeEvent native = MouseEvent(NativeEventType::MouseWheel, x, y);
        native.wheelDelta = steps * 120;  // Windows' unit for one notch
        pending_.push_back(native);
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        VirtualKey key = ToVirtualKey(event.key.keysym.sym, event.key.keysym.scancode);
        if (key.code == 0) {
            pending_.push_back(NativeEvent::Of(NativeEventType::Other));
            return;
        }
        NativeEvent native = NativeEvent::Of(event.type == SDL_KEYDOWN ? NativeEventType::KeyDown
                                                                       : NativeEventType::KeyUp);
        native.key = key.code;
        native.extendedKey = key.extended;
        native.modifiers = Modifiers(event.key.keysym.mod);
        pending_.push_back(native);
        // Only key-down adds a control character, queued after the key event, e.g. Enter gives
        // KeyDown then Character '\r'.
        if (event.type == SDL_KEYDOWN) {
            if (auto character = ControlCharacterOf(event.key.keysym.sym)) {
                NativeEvent typed = NativeEvent::Of(NativeEventType::Character);
                typed.key = uint8_t(*character);
                pending_.push_back(typed);
            }
        }
        return;
    }
    case SDL_TEXTINPUT:
        // Alt with a letter is a menu shortcut, not typing (the right Alt is AltGr, which types).
        if (SDL_GetModState() & KMOD_LALT) {
            pending_.push_back(NativeEvent::Of(NativeEventType::Other));
            return;
        }
        // One Character event is queued per byte of the converted Windows-1252 text, not per UTF-8
        // byte.
        for (char c : Utf8ToWindows1252(event.text.text)) {
            NativeEvent typed = NativeEvent::Of(NativeEventType::Character);
            typed.key = uint8_t(c);
            pending_.push_back(typed);
        }
        return;
    default: pending_.push_back(NativeEvent::Of(NativeEventType::Other)); return;
    }
}

// Fires at most once per tracking request, and only when both the last motion and the request are
// kHoverMilliseconds old. Unsigned subtraction stays right across the 32-bit wrap, e.g. since
// 4294967290 and now 10 give 16.
std::optional<NativeEvent> SdlEventSource::HoverIfDue() {
    if (!hoverTracked_ || !mouseInside_) return std::nullopt;
    const uint32_t now = ticks_();
    if (now - lastMotionTicks_ < kHoverMilliseconds || now - hoverRequestTicks_ < kHoverMilliseconds)
        return std::nullopt;
    hoverTracked_ = false;
    return MouseEvent(NativeEventType::MouseHover, mouseX_, mouseY_);
}

std::optional<NativeEvent> SdlEventSource::Poll() {
    // Only one SDL event is read per call, so everything translated from it is handed out before
    // the next is read.
    if (pending_.empty()) {
        SDL_Event event;
        if (SDL_PollEvent(&event)) Translate(event);
    }
    if (!pending_.empty()) {
        NativeEvent next = pending_.front();
        pending_.pop_front();
        return next;
    }
    // The quit comes out only once pending_ is empty and the SDL event just read gave nothing, so
    // native events queued before it go first.
    if (quitPosted_) {
        quitPosted_ = false;
        return NativeEvent::Of(NativeEventType::Quit);
    }
    return HoverIfDue();
}

void SdlEventSource::Wake() {
    SDL_Event wake{};
    // Pushing onto SDL's queue is what ends an SDL_WaitEventTimeout in progress, including one on
    // another thread.
    wake.type = WakeEventType();
    SDL_PushEvent(&wake);
}

// Takes the flag whatever is pending, so a quit can be consumed ahead of queued events.
bool SdlEventSource::TakeQuit() { return std::exchange(quitPosted_, false); }

// UINT32_MAX means no hover is coming, so the min in Wait leaves the caller's timeout as it is.
uint32_t SdlEventSource::MillisecondsUntilHover() const {
    if (!hoverTracked_ || !mouseInside_) return UINT32_MAX;
    const uint32_t now = ticks_();
    const auto left = [now](uint32_t since) {
        // Time left until that moment is kHoverMilliseconds old, or 0 once it is; the later of the
        // two deadlines decides.
        return now - since < kHoverMilliseconds ? kHoverMilliseconds - (now - since) : 0;
    };
    return std::max(left(lastMotionTicks_), left(hoverRequestTicks_));
}

void SdlEventSource::Wait(uint32_t milliseconds) {
    if (!pending_.empty() || quitPosted_) return;
    // A hover that is due cuts the wait short so that Poll can send it on time; 0 skips the SDL
    // wait entirely.
    milliseconds = std::min(milliseconds, MillisecondsUntilHover());
    // SDL's wait wakes when anything reaches its queue, from the window system or another thread.
    if (milliseconds > 0) SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(milliseconds, INT32_MAX)));
}

}  // namespace platform

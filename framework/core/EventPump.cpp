#include "framework/core/EventPump.h"

#include <algorithm>

#include "platform/os/QuitSignals.h"

using platform::MouseButton;
using platform::NativeEvent;
using platform::NativeEventType;

namespace {

constexpr uint32_t kVirtualKeyEnter = 13;
constexpr uint32_t kVirtualKeyInsert = 45;
constexpr uint32_t kVirtualKeyF1 = 112;
constexpr uint32_t kVirtualKeyF4 = 115;

void Report(TPlatformEvent& out, uint32_t type, uint32_t data = 0) {
    out = TPlatformEvent{};
    out.type = type;
    out.data = data;
}

// Mouse buttons and the wheel carry shift and control, never alt.
uint32_t MouseModifiers(const NativeEvent& event) {
    uint32_t modifiers = 0;
    if (event.modifiers & platform::kModifierControl) modifiers |= kModControl;
    if (event.modifiers & platform::kModifierShift) modifiers |= kModShift;
    return modifiers;
}

}  // namespace

void EventPump::Pump(TPlatformEvent& out) {
    // A quit signal quits without asking, like the session ending.
    if (os::QuitSignalReceived()) return Report(out, kEventQuit);
    if ((hostLink_.IsZylomHost() || pqHost_) && transport_.HasHostWindow() && !transport_.IsHostWindowAlive())
        return Report(out, kEventQuit);

    hostLink_.AnnounceSession();
    while (hostLink_.IsHostPaused()) {
        source_.Wait(1);
        if (auto message = transport_.Receive()) {
            hostLink_.OnHostEvent(int(message->wParam), int(message->lParam));
            continue;
        }
        if (os::QuitSignalReceived()) return Report(out, kEventQuit);
        if (auto event = source_.Poll()) {
            if (event->type == NativeEventType::Quit) return Report(out, kEventQuit);
            Dispatch(*event);
        }
    }

    if (activationChanged_) {
        activationChanged_ = false;
        if (!active_) host_.ResetWorkingCount();
        return Report(out, kEventActivation, active_ ? 1 : 0);
    }
    if (!host_.IsDeviceValid() && source_.TakeQuit()) return Report(out, kEventQuit);
    if (active_ && !minimizedPaused_ && !host_.IsDeviceValid()) {
        host_.RestoreDevice();
        return Report(out, kEventNothing);
    }
    if (paintPending_) {
        paintPending_ = false;
        Report(out, kEventPaint);
        if (!host_.IsDeviceValid() && !minimizedPaused_) host_.RestoreDevice();
        return;
    }
    if (activationEventPending_) {
        activationEventPending_ = false;
        return Report(out, kEventActivation, lastReportedActive_ ? 1 : 0);
    }
    if (closeRequested_) {
        closeRequested_ = false;
        return Report(out, kEventCloseRequest);
    }
    if (mouseLeft_) {
        mouseLeft_ = false;
        NativeEvent at = NativeEvent::Of(NativeEventType::MouseLeave);
        at.x = lastMouseX_;
        at.y = lastMouseY_;
        return FillMouse(at, kEventMouseLeave, out);
    }

    if (auto message = transport_.Receive()) {
        hostLink_.OnHostEvent(int(message->wParam), int(message->lParam));
        return Report(out, kEventNothing);
    }
    auto event = source_.Poll();
    if (!event) {
        if (host_.IsFullScreen() && active_ && !activationChanged_) host_.KeepOnTop();
        host_.ServiceSound();
        host_.RunMainTasks();
        Report(out, kEventTick);
        // Not a fixed millisecond, which would wake the machine a thousand times a second while
        // the player looks at a still screen: the pass sleeps until the next thing is due (a task,
        // the sound service, a frame asked for), and the event source ends the sleep at once when
        // an event comes, so input, timers and frames keep their time.
        source_.Wait(IdleWaitMilliseconds());
        return;
    }
    Map(*event, out);
    Dispatch(*event);
}

uint32_t EventPump::IdleWaitMilliseconds() {
    uint32_t wait = std::min(host_.MillisecondsUntilDue(), kLongestIdleWait);
    // What stays due once served (a task that runs on every pass) is served a millisecond apart
    // rather than in a spin: a pass never skips its wait twice running.
    if (wait == 0 && skippedLastWait_) wait = 1;
    skippedLastWait_ = wait == 0;
    return wait;
}

bool EventPump::IsClickSuppressed(bool isUp) {
    // An up clears the flag before the test, so it is never swallowed: the down it ends may have
    // come before the focus did, and without its up that button would stay down and captured.
    if (isUp) clickSuppressionArmed_ = false;
    return clickSuppressionArmed_ && clock_() - clickSuppressionStart_ < kActivationClickMilliseconds &&
           !host_.IsDrawingSuspended();
}

void EventPump::FillMouse(const NativeEvent& event, uint32_t type, TPlatformEvent& out) {
    Report(out, type);
    int32_t x = 0, y = 0;
    host_.GetCursorPos(event.x, event.y, x, y);
    // Positions travel as 16-bit values, as in the window system the framework was made for.
    out.x = int16_t(x);
    out.y = int16_t(y);
}

void EventPump::Map(const NativeEvent& event, TPlatformEvent& out) {
    switch (event.type) {
    case NativeEventType::MouseDown: {
        if (IsClickSuppressed(false)) return Report(out, kEventNothing);
        if (hosted_) host_.FocusWindow();
        host_.CaptureMouse(true);
        switch (event.button) {
        case MouseButton::Left: FillMouse(event, kEventLeftDown, out); break;
        case MouseButton::Right: FillMouse(event, kEventOtherButton, out); out.data = kRightDown; break;
        case MouseButton::Middle: FillMouse(event, kEventOtherButton, out); out.data = kMiddleDown; break;
        case MouseButton::Extra1: FillMouse(event, kEventOtherButton, out); out.data = kExtra1Down; return;
        case MouseButton::Extra2: FillMouse(event, kEventOtherButton, out); out.data = kExtra2Down; return;
        }
        out.data2 = MouseModifiers(event);
        return;
    }
    case NativeEventType::MouseUp: {
        // The extra buttons' ups have no framework event.
        if (event.button == MouseButton::Extra1 || event.button == MouseButton::Extra2)
            return Report(out, kEventNothing);
        if (IsClickSuppressed(true)) return Report(out, kEventNothing);
        host_.CaptureMouse(false);
        if (event.button == MouseButton::Left) return FillMouse(event, kEventLeftUp, out);
        FillMouse(event, kEventOtherButton, out);
        out.data = event.button == MouseButton::Right ? kRightUp : kMiddleUp;
        return;
    }
    case NativeEventType::MouseWheel:
        if (IsClickSuppressed(false)) return Report(out, kEventNothing);
        FillMouse(event, kEventOtherButton, out);
        out.data = event.wheelDelta >= 1 ? kWheelForward : kWheelBackward;
        out.data2 = MouseModifiers(event);
        return;
    case NativeEventType::MouseMove:
        FillMouse(event, kEventMouseMove, out);
        if (!hoverArmed_) {
            source_.TrackHover();
            hoverArmed_ = true;
        }
        return;
    case NativeEventType::MouseHover:
        source_.TrackHover();
        hoverArmed_ = true;
        return FillMouse(event, kEventHover, out);
    case NativeEventType::Exposed:
        hoverArmed_ = false;
        return Report(out, kEventPaint);
    case NativeEventType::Quit: return Report(out, kEventQuit);
    case NativeEventType::KeyDown: return MapKeyDown(event, out);
    case NativeEventType::KeyUp: return Report(out, kEventKeyUp, event.key);
    case NativeEventType::Character: return Report(out, kEventCharacter, event.key);
    default: return Report(out, kEventNothing);
    }
}

void EventPump::MapKeyDown(const NativeEvent& event, TPlatformEvent& out) {
    const bool shift = event.modifiers & platform::kModifierShift;
    const bool control = event.modifiers & platform::kModifierControl;
    const uint32_t extended = event.extendedKey ? kModExtended : 0;
    if (event.modifiers & platform::kModifierAlt) {
        if (event.key == kVirtualKeyEnter) {
            if (hosted_ && !pqHost_) return Report(out, kEventNothing);
            return Report(out, kEventFullScreenToggled, host_.ToggleFullScreen() ? 1 : 0);
        }
        if (event.key == kVirtualKeyF1) {
            host_.ToggleFps();
            return Report(out, kEventNothing);
        }
        Report(out, kEventKeyDown, event.key);
        out.data2 = kModAlt | (control ? kModControl : 0) | (shift ? kModShift : 0) | extended;
        return;
    }
    // Key-downs carry control or shift, not both.
    const uint32_t modifiers = (control ? kModControl : shift ? kModShift : 0) | extended;
    if (event.key == kVirtualKeyInsert && (modifiers & ~kModExtended) != kModShift)
        return Report(out, kEventNothing);
    Report(out, kEventKeyDown, event.key);
    out.data2 = modifiers;
}

void EventPump::Dispatch(const NativeEvent& event) {
    switch (event.type) {
    case NativeEventType::MouseDown:
    case NativeEventType::MouseUp:
    case NativeEventType::MouseWheel:
    case NativeEventType::MouseHover:
        lastMouseX_ = event.x;
        lastMouseY_ = event.y;
        break;
    case NativeEventType::MouseMove:
        lastMouseX_ = event.x;
        lastMouseY_ = event.y;
        host_.MouseMoved(event.x, event.y);
        break;
    case NativeEventType::MouseLeave:
        host_.MouseLeft();
        hoverArmed_ = false;
        mouseLeft_ = true;
        break;
    case NativeEventType::Exposed:
        host_.Invalidate();
        paintPending_ = true;
        break;
    case NativeEventType::CloseRequest: closeRequested_ = true; break;
    case NativeEventType::KeyDown:
        // The window system's own handling of Alt+F4 is a request to close.
        if ((event.modifiers & platform::kModifierAlt) && event.key == kVirtualKeyF4) closeRequested_ = true;
        break;
    case NativeEventType::FocusGained:
        // Focus that comes with a click arms the suppression of that click.
        if (!hosted_) {
            clickSuppressionArmed_ = true;
            clickSuppressionStart_ = clock_();
        }
        OnActivateApp(true);
        break;
    case NativeEventType::FocusLost: OnActivateApp(false); break;
    case NativeEventType::DisplayChanged:
        // While the game is active a change is its own full-screen mode, not the desktop's.
        if (!active_) host_.UpdateDesktopMode();
        break;
    case NativeEventType::MovedToDisplay:
        // The desktop is the screen the window is on: a new screen is a new desktop.
        host_.UpdateDesktopMode();
        break;
    case NativeEventType::Minimized:
        ChangeActivation(false, true);
        minimizedPaused_ = true;
        OnActivateApp(false);
        offScreen_ = true;
        break;
    case NativeEventType::Restored:
        ChangeActivation(true, true);
        minimizedPaused_ = false;
        if (offScreen_) {
            OnActivateApp(true);
            offScreen_ = false;
        }
        break;
    default: break;
    }
}

void EventPump::ChangeActivation(bool active, bool force) {
    if (active != active_) host_.SetSoundEnabled(active);
    if (host_.IsFullScreen() && !force) return;
    if (active != active_) {
        activationChanged_ = !activationChanged_;
        active_ = active;
    }
}

void EventPump::OnActivateApp(bool active) {
    if (active == lastReportedActive_) return;
    ChangeActivation(active, true);
    lastReportedActive_ = active;
    activationEventPending_ = true;
    host_.SetSoundEnabled(active);
    if (active)
        minimizedPaused_ = false;
    else if (host_.IsFullScreen())
        minimizedPaused_ = true;
}

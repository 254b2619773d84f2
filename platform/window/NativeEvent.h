// One event of the window system, already reduced to what the event pump needs.
#pragma once
#include <cstdint>

namespace platform {

enum class NativeEventType : uint8_t {
    MouseDown,
    MouseUp,
    MouseWheel,
    MouseMove,
    MouseHover,
    MouseLeave,
    KeyDown,
    KeyUp,
    Character,
    CloseRequest,
    Quit,
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Exposed,
    // A screen turned, or a screen came or went.
    DisplayChanged,
    // The window now lies on another screen.
    MovedToDisplay,
    Other,
};

enum class MouseButton : uint8_t { Left, Right, Middle, Extra1, Extra2 };

// Keyboard modifier keys held while the event happened.
enum KeyModifier : uint32_t {
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
};

struct NativeEvent {
    NativeEventType type = NativeEventType::Other;
    MouseButton button = MouseButton::Left;
    int32_t wheelDelta = 0;
    int32_t x = 0;  // window coordinates of the mouse
    int32_t y = 0;
    uint32_t key = 0;  // Windows virtual-key code, or the 8-bit character of a Character event
    bool extendedKey = false;
    uint32_t modifiers = 0;  // KeyModifier bits

    static NativeEvent Of(NativeEventType type) {
        NativeEvent event;
        event.type = type;
        return event;
    }
};

}  // namespace platform

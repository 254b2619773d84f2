// One input or system event as the framework's main loop receives it.
#pragma once
#include <cstdint>

inline constexpr uint32_t kEventTick = 1;
inline constexpr uint32_t kEventNothing = 2;
inline constexpr uint32_t kEventCloseRequest = 3;
inline constexpr uint32_t kEventQuit = 4;
inline constexpr uint32_t kEventLeftDown = 5;
inline constexpr uint32_t kEventOtherButton = 6;
inline constexpr uint32_t kEventLeftUp = 7;
inline constexpr uint32_t kEventMouseMove = 8;
inline constexpr uint32_t kEventMouseLeave = 9;
inline constexpr uint32_t kEventHover = 10;
inline constexpr uint32_t kEventKeyDown = 11;
inline constexpr uint32_t kEventKeyUp = 12;
inline constexpr uint32_t kEventCharacter = 13;
inline constexpr uint32_t kEventPaint = 14;
inline constexpr uint32_t kEventActivation = 17;
inline constexpr uint32_t kEventFullScreenToggled = 18;

// Button codes carried in the data word of kEventOtherButton.
inline constexpr uint32_t kRightUp = 0;
inline constexpr uint32_t kRightDown = 1;
inline constexpr uint32_t kMiddleUp = 2;
inline constexpr uint32_t kMiddleDown = 3;
inline constexpr uint32_t kExtra1Down = 4;
inline constexpr uint32_t kExtra2Down = 5;
inline constexpr uint32_t kWheelForward = 6;
inline constexpr uint32_t kWheelBackward = 7;

// Modifier bits of the second data word.
inline constexpr uint32_t kModShift = 1;
inline constexpr uint32_t kModControl = 2;
inline constexpr uint32_t kModAlt = 4;
inline constexpr uint32_t kModExtended = 8;

// Zero-initialised by default; type 0 matches no kEvent constant, so an event left unset is of no
// known type.
struct TPlatformEvent {
    uint32_t type = 0;
    uint32_t data = 0;
    // Signed, so positions left of or above the window can be carried.
    int32_t x = 0;
    int32_t y = 0;
    uint32_t data2 = 0;
};

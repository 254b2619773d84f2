/*
 * Checks ToVirtualKey against a table of SDL keys with their scancodes and the Windows virtual-key
 * code and extended flag each should give. The table covers letters, digits, the keypad, function
 * keys, arrows, both control keys, punctuation, a layout's own letters and a key with no code.
 */
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    uint32_t code;
    bool extended;
};

TEST(VirtualKeys, MapsSdlKeysToWindowsCodes) {
    // Keypad 0 gets its own code 0x60 apart from the 0 key; Return and keypad Enter share 0x0D and
    // differ only by extended; a key with no Windows code, such as volume up, maps to 0.
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', false},
        {SDLK_z, SDL_SCANCODE_Z, 'Z', false},
        {SDLK_0, SDL_SCANCODE_0, '0', false},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D, false},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D, true},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45, true},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60, false},
        {SDLK_F1, SDL_SCANCODE_F1, 112, false},
        {SDLK_F4, SDL_SCANCODE_F4, 115, false},
        {SDLK_F24, SDL_SCANCODE_F24, 0x87, false},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25, true},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11, true},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0x11, false},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0x10, false},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B, false},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD, false},
        // A layout's own letter (an e with accent on the 2 key) falls back to the key's position.
        {0xE9, SDL_SCANCODE_2, '2', false},
        {0xF6, SDL_SCANCODE_SEMICOLON, 0xBA, false},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0, false},
    };
    for (const KeyCase& c : cases) {
        VirtualKey key = ToVirtualKey(c.key, c.scancode);
        // The key name goes with each failure, so the failing row can be told apart.
        EXPECT_EQ(key.code, c.code) << SDL_GetKeyName(c.key);
        EXPECT_EQ(key.extended, c.extended) << SDL_GetKeyName(c.key);
    }
}

}  // namespace
}  // namespace platform

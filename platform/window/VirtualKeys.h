// Windows virtual-key codes for SDL keys: the framework and the game compare key events with them.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform {

struct VirtualKey {
    uint32_t code = 0;  // 0: the key has no virtual-key code
    bool extended = false;  // keys Windows flags as extended (the second cluster, keypad Enter and /)
};

VirtualKey ToVirtualKey(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace platform

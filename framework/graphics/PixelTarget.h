// Pixels the vector drawer writes into directly (text rendered into a texture): locked for the
// length of a drawing pass, then unlocked so the owner can hand them to the device.
#pragma once

#include <cstdint>

// Four bytes a pixel in the order blue, green, red, alpha; rows top first, pitch bytes apart.
struct LockedPixels {
    uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class PixelTarget {
public:
    virtual ~PixelTarget() = default;
    // False when the pixels cannot be had; nothing is drawn then.
    virtual bool Lock(LockedPixels* out) = 0;
    virtual void Unlock() = 0;
};

// A mouse cursor drawn by the desktop, and the system arrow.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class HardwareCursor {
public:
    // Pixels are 32-bit 0xAARRGGBB, row by row. Null when the desktop refuses the image.
    static std::unique_ptr<HardwareCursor> FromPixels(const std::vector<uint32_t>& pixels, int width,
                                                      int height, int hotX, int hotY);
    ~HardwareCursor();
    HardwareCursor(const HardwareCursor&) = delete;
    HardwareCursor& operator=(const HardwareCursor&) = delete;

    void Apply() const;

private:
    explicit HardwareCursor(SDL_Cursor* cursor) : cursor_(cursor) {}
    SDL_Cursor* cursor_;
};

void ApplyArrowCursor();
void ShowDesktopCursor(bool show);

}  // namespace platform

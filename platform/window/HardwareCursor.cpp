/*
 * Builds a colour cursor from 0xAARRGGBB pixels through a temporary SDL surface and owns it until
 * destruction. The free functions switch to the desktop arrow or hide the cursor.
 */
#include "platform/window/HardwareCursor.h"

namespace platform {

std::unique_ptr<HardwareCursor> HardwareCursor::FromPixels(const std::vector<uint32_t>& pixels,
                                                           int width, int height, int hotX, int hotY) {
    // The vector must hold at least width × height pixels; a 16 × 16 cursor needs 256.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    // The surface only wraps the caller's pixels with a pitch of 4 bytes per pixel, and is freed
    // once the cursor exists.
    SDL_FreeSurface(surface);
    if (!cursor) return nullptr;
    return std::unique_ptr<HardwareCursor>(new HardwareCursor(cursor));
}

HardwareCursor::~HardwareCursor() { SDL_FreeCursor(cursor_); }

void HardwareCursor::Apply() const { SDL_SetCursor(cursor_); }

// SDL's default cursor is the desktop's arrow and lives as long as the video side does.
void ApplyArrowCursor() {
    if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
}

void ShowDesktopCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform

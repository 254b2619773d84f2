/*
 * Creates the device's presenting display full screen or in a window, records the screen rectangle
 * it covers, and presents frames. CreateFullScreen retries through numbered driver attempts, each
 * starting with Destroy, until one succeeds or the attempts run out. Both creators share one
 * success path: set window_ and windowed_, refresh the client rectangle, clear the back buffer to
 * black, and mark createdOnce_. The out-of-video-memory handler runs whenever the device reports
 * that result during creation.
 */
#include "framework/graphics/CDisplay.h"

#include <SDL.h>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TDisplayHost.h"

namespace {

// SDL shows every screen through one driver; there are no further drivers to try.
constexpr uint32_t kDisplayDrivers = 1;
constexpr uint32_t kLowVideoMemory = 16u * 1024 * 1024;

// Among the modes of exactly the game's size with at least 15 bits per pixel, the depth asked
// for wins; failing that a 16-bit mode, failing that the first one found. No such mode: the
// depth asked for.
int ChooseModeDepth(const std::vector<GpuDisplayMode>& modes, int width, int height, int depth) {
    // Example: modes 640x480 at 32 and 16 bits, 24 asked for: 32 is taken first, 16 then replaces
    // it, so 16 is returned. With 32 asked for, 32 is returned on reaching that mode.
    int chosen = 0;
    for (const GpuDisplayMode& mode : modes) {
        if (mode.width != width || mode.height != height || mode.bitsPerPixel < 15) continue;
        if (mode.bitsPerPixel == depth) return depth;
        if (chosen == 0 || mode.bitsPerPixel == 16) chosen = mode.bitsPerPixel;
    }
    return chosen != 0 ? chosen : depth;
}

}  // namespace

GpuResult CDisplay::CreateFullScreen(SDL_Window* window, int width, int height, int depth,
                                     uint32_t flagsAndAttempt) {
    // Example: 0x00010002 gives flags 2 (hosted) and attempt 1, which is already past the only
    // driver and fails at once.
    const uint32_t flags = flagsAndAttempt & 0xFFFF;
    // Each failure moves on to the next driver, so the chain always ends.
    for (uint32_t attempt = flagsAndAttempt >> 16;; ++attempt) {
        // Drops any display left by an earlier attempt or call and clears window_.
        Destroy();
        if (attempt >= kDisplayDrivers) {
            DebugLog("Failed to create a DirectDraw device after trying all GUIDs");
            // The incompatibility message is shown only if no display was ever created; later
            // failures are only logged.
            if (!createdOnce_)
                host_.ShowMessage("Error",
                                  "Sorry, but this product isn't compatible with your display. Try using a "
                                  "different display, if you have the option.");
            return GpuResult::Failed;
        }
        int chosenDepth = depth;
        const GpuCaps caps = device_.Caps();
        // Below 16 MB of free video memory, depths above 16 fall to 16; a reported 0 leaves the
        // depth alone.
        if (caps.freeVideoMemory != 0 && caps.freeVideoMemory < kLowVideoMemory && depth > 16) chosenDepth = 16;

        GpuDisplayRequest request;
        request.window = window;
        request.fullScreen = true;
        request.width = width;
        request.height = height;
        request.depth = ChooseModeDepth(device_.DisplayModes(), width, height, chosenDepth);
        request.hostedWindow = (flags & 2) != 0;
        const GpuResult result = device_.CreateDisplay(request);
        // Goes on to the next attempt; with one driver that next pass returns Failed.
        if (result == GpuResult::WrongMode) {
            DebugLog("Failed to create screen at %d bpp.", chosenDepth);
            continue;
        }
        if (result == GpuResult::OutOfVideoMemory && onOutOfVideoMemory_) onOutOfVideoMemory_();
        if (Failed(result)) {
            DebugLog("Full-screen display failed (0x%08X): %s", unsigned(result), device_.LastError().c_str());
            continue;
        }
        DebugLog("Created screen at %d bpp.", chosenDepth);
        window_ = window;
        windowed_ = false;
        // windowed_ must be set first, since it picks whether the rectangle comes from the window
        // or the desktop.
        UpdateClientRect();
        // Clears the game-sized area of the back buffer to opaque black.
        device_.ColourFill(device_.BackBuffer(), {0, 0, width, height}, 0xFF000000);
        createdOnce_ = true;
        return GpuResult::Ok;
    }
}

GpuResult CDisplay::CreateWindowed(SDL_Window* window, int width, int height, uint32_t flags) {
    Destroy();
    GpuDisplayRequest request;
    request.window = window;
    request.fullScreen = false;
    request.width = width;
    request.height = height;
    request.hostedWindow = (flags & 2) != 0;
    const GpuResult result = device_.CreateDisplay(request);
    if (result == GpuResult::OutOfVideoMemory && onOutOfVideoMemory_) onOutOfVideoMemory_();
    if (Failed(result)) {
        DebugLog("Windowed display failed (0x%08X): %s", unsigned(result), device_.LastError().c_str());
        return result;
    }
    if (!(flags & 2) && window) {
        // A window whose top-left corner lies above or left of the work area is moved onto it.
        const GpuRect work = device_.Desktop().workArea;
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        // Example: a window at (-20, 5) with a work area top of 30 moves to (0, 30). Only the left
        // and top edges are checked.
        if (x < 0 || y < work.top) SDL_SetWindowPosition(window, x < 0 ? 0 : x, y < work.top ? work.top : y);
    }
    window_ = window;
    windowed_ = true;
    UpdateClientRect();
    device_.ColourFill(device_.BackBuffer(), {0, 0, width, height}, 0xFF000000);
    createdOnce_ = true;
    return GpuResult::Ok;
}

void CDisplay::Destroy() {
    if (device_.HasDisplay()) device_.DestroyDisplay();
    window_ = nullptr;
}

GpuResult CDisplay::Present(const GpuCursorOverlay* cursor) {
    // Without a display the device is not called.
    if (!device_.HasDisplay()) return GpuResult::NullPointer;
    GpuResult result;
    // Retries for as long as the device reports it is still drawing.
    do {
        result = device_.Present(cursor);
    } while (result == GpuResult::StillDrawing);
    // Surfaces are restored, yet SurfaceLost is still returned, so the caller knows this frame was
    // not shown.
    if (result == GpuResult::SurfaceLost) device_.RestoreAllSurfaces();
    return result;
}

void CDisplay::UpdateClientRect() {
    // Windowed: the rectangle is the window's screen position plus its size, so right and bottom
    // are one past the last pixel.
    if (windowed_ && window_) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
        clientRect_ = {x, y, x + w, y + h};
        return;
    }
    const GpuDesktop desktop = device_.Desktop();
    clientRect_ = {desktop.left, desktop.top, desktop.left + desktop.width, desktop.top + desktop.height};
}

TPoint CDisplay::GetWindowOrigin() {
    // Refreshes first, since the window may have moved since the last update.
    UpdateClientRect();
    return {clientRect_.left, clientRect_.top};
}

GpuResult CDisplay::CreateSurface(GpuSurface* out, int width, int height, bool alpha) {
    // A null output is refused before the display is checked.
    if (!out) return GpuResult::InvalidArgument;
    if (!device_.HasDisplay()) return GpuResult::NullPointer;
    GpuSurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.alpha = alpha;
    return device_.CreateSurface(desc, out);
}

// What the application core asks of the display layer. The display layer (the renderer's device
// side) registers its one instance with TPlatform::SetDisplayLayer once it exists and withdraws
// it before it goes away. Until then the core behaves as on a display that needs no care: the
// device is valid, the game is windowed, and mouse positions are window positions.
#pragma once

#include <cstdint>

class DisplayLayer {
public:
    virtual ~DisplayLayer() = default;

    virtual bool IsDeviceValid() = 0;
    virtual void Restore() = 0;
    virtual void ResetWorkingCount() = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool SetFullScreen(bool fullScreen) = 0;
    // Opens the display mode; hostedWindow when the game lives inside a portal's window.
    virtual void SetDisplay(int width, int height, bool fullScreen, bool hostedWindow) = 0;
    // Makes the vector drawer and fits it to how the device draws lines; run on the first display
    // set-up, before the pixel offset is measured.
    virtual void SetUpVectorDrawer() = 0;
    // Measures, once a display exists, the offset that puts texels on pixels.
    virtual void CalibratePixelOffset() = 0;
    // The renderer's top clip rectangle becomes the whole game area; its bottom entry stays.
    virtual void ClipToGameArea(int width, int height) = 0;
    virtual void SetVSync(bool waitForVerticalBlank) = 0;
    virtual bool IsFlipDone() = 0;
    // Reads the desktop's size and colour depth again.
    virtual void UpdateDesktopMode() = 0;
    virtual void OutOfVideoMemory() = 0;
    // The renderer's frame-rate overlay (Alt+F1).
    virtual void ToggleFps() = 0;

    // The tracked cursor position in game coordinates, for a mouse event at a window position.
    virtual void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) = 0;
    // The mouse moved in the window: re-read the window rectangle and redraw the software cursor.
    virtual void MouseMoved(int32_t windowX, int32_t windowY) = 0;
    // The helper thread's periodic redraw of the software cursor; false when it could not be drawn.
    virtual bool RedrawCursor() = 0;
    virtual void EraseCursor() = 0;
    virtual void ApplyHardwareCursor() = 0;
    virtual void UseHardwareCursor(bool on) = 0;
};

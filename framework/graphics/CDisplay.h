// The display object of the device context: makes the presenting surfaces full screen or in a
// window, keeps the client rectangle, presents, and makes plain surfaces.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/graphics/TRect.h"
#include "platform/gpu/GpuDevice.h"

class TDisplayHost;
struct SDL_Window;

class CDisplay {
public:
    CDisplay(GpuDevice& device, TDisplayHost& host) : device_(device), host_(host) {}
    virtual ~CDisplay() { Destroy(); }
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // The low 16 bits are the creation flags, the high 16 bits the attempt number (0 = the
    // primary display driver, N = the N-th other driver).
    GpuResult CreateFullScreen(SDL_Window* window, int width, int height, int depth, uint32_t flagsAndAttempt);
    // flags 2: the window is hosted; its size and position are left alone.
    GpuResult CreateWindowed(SDL_Window* window, int width, int height, uint32_t flags);
    virtual void Destroy();
    GpuResult Present(const GpuCursorOverlay* cursor);
    void UpdateClientRect();
    TPoint GetWindowOrigin();
    const TRect& GetClientRect() const { return clientRect_; }
    bool IsWindowed() const { return windowed_; }
    bool HasDisplay() const { return device_.HasDisplay(); }
    GpuSurface GetBackBuffer() const { return device_.BackBuffer(); }
    GpuResult CreateSurface(GpuSurface* out, int width, int height, bool alpha);
    // Runs when a device call reports that video memory ran out.
    void SetOutOfVideoMemoryHandler(std::function<void()> handler) { onOutOfVideoMemory_ = std::move(handler); }

private:
    GpuDevice& device_;
    TDisplayHost& host_;
    SDL_Window* window_ = nullptr;
    TRect clientRect_;
    bool windowed_ = false;
    bool createdOnce_ = false;
    std::function<void()> onOutOfVideoMemory_;
};

// What the benchmarks that draw need of a display host.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "framework/graphics/TDisplayHost.h"

// A display host without a platform object: always active, nothing to restore.
class BenchDisplayHost final : public TDisplayHost {
public:
    // The same fixed answers as BenchHost, without the cursor override. The window is borrowed,
    // and DrawSpriteFrame destroys it only after TRenderer::DestroyInstance.
    explicit BenchDisplayHost(SDL_Window* window) : window_(window) {}
    bool HasPlatform() override { return true; }
    // SDL_GetTicks counts milliseconds since SDL was initialised.
    uint32_t GetTime() override { return SDL_GetTicks(); }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    bool IsActive() override { return true; }
    bool IsForeground() override { return true; }
    bool IsMinimizedPaused() override { return false; }
    bool IsPqHost() override { return false; }
    bool IsZylomHost() override { return false; }
    bool IsHosted() override { return false; }
    bool HasOuterWindow() override { return false; }
    float GetDisplayScale() override { return 1.0f; }
    SDL_Window* GetMainWindow() override { return window_; }
    int GetAssetCount() override { return 0; }
    void ReleaseAssets() override {}
    void RestoreAssets() override {}
    void InvalidateWindows() override {}
    bool IsDrawingSuspended() override { return false; }
    void SetModeChangePending() override {}
    TString ReadDisplaySettings() override { return TString(); }
    // Reports success without storing anything.
    bool WriteDisplaySettings(const TString&) override { return true; }
    void ShowMessage(const char*, const char*) override {}
    void PostQuit(int) override {}
    // std::exit ends the process without unwinding the caller's stack.
    void ExitProcess(int code) override { std::exit(code); }

private:
    SDL_Window* window_;
};

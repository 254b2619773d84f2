// The display layer on the OpenGL device in a hidden window, for benchmarks that draw or make
// textures: a host without a platform object, always active, with nothing to restore.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "framework/graphics/TDisplayHost.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"

// A TDisplayHost whose answers are fixed: the host is always active and in front, never paused or
// suspended, at scale 1.0, holds no assets, keeps no settings and ignores cursors, messages and
// quit requests. Only GetTime, Sleep, GetMainWindow and ExitProcess do real work.
class BenchHost final : public TDisplayHost {
public:
    // The window is borrowed; BenchDisplay creates and destroys it.
    explicit BenchHost(SDL_Window* window) : window_(window) {}
    bool HasPlatform() override { return true; }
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
    void SetPlatformCursor(std::shared_ptr<TTexture>, int, int, uint8_t) override {}
    TString ReadDisplaySettings() override { return TString(); }
    bool WriteDisplaySettings(const TString&) override { return true; }
    void ShowMessage(const char*, const char*) override {}
    void PostQuit(int) override {}
    // std::exit does not unwind the stack, so the destructor of a BenchDisplay that is still alive
    // does not run.
    void ExitProcess(int code) override { std::exit(code); }

private:
    SDL_Window* window_;
};

// Opens an 800 x 600 display for the life of the object; Ready() is false when there is none.
class BenchDisplay {
public:
    BenchDisplay() {
        // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // On failure renderer_ stays null, so Ready() is false and Error() reports SDL's message.
        if (!window_) return;
        renderer_ = TRenderer::CreateInstance(CreateOpenGlDevice(), std::make_unique<BenchHost>(window_));
        renderer_->GetDisplay().SetDisplay(kWidth, kHeight, false, true, true, false);
    }
    // The renderer goes first, because its host holds a pointer to the window destroyed next.
    ~BenchDisplay() {
        TRenderer::DestroyInstance();
        if (window_) SDL_DestroyWindow(window_);
    }
    // A copy would destroy the same window and the renderer instance a second time.
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    // A window alone is not enough: the device must also report that it has a display.
    bool Ready() const { return renderer_ && renderer_->GetDisplay().GetDevice().HasDisplay(); }
    // With a window, the failure lay in the device, which gives no message of its own; without
    // one, SDL's error from SDL_CreateWindow explains it.
    const char* Error() const { return window_ ? "no display" : SDL_GetError(); }
    // Not owned by the caller, and valid only while this object lives.
    TRenderer* Renderer() const { return renderer_; }

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

private:
    SDL_Window* window_ = nullptr;
    TRenderer* renderer_ = nullptr;
};

// What the window benchmarks stand on: an 800 x 600 display on the OpenGL device in a hidden
// window (offscreen unless the environment names a video driver), and a window-manager host that
// is always in the foreground and never waits for a flip.
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "framework/core/PlatformTime.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/WindowManagerHost.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

constexpr int kBenchWidth = 800;
constexpr int kBenchHeight = 600;

class BenchWindowHost final : public WindowManagerHost {
public:
    explicit BenchWindowHost(TTaskList* mainTasks = nullptr) : mainTasks_(mainTasks) {}
    uint32_t GetTime() override { return GetPlatformTime(); }
    bool IsActive() override { return true; }
    bool IsFullScreen() override { return false; }
    bool IsFlipDone() override { return true; }
    bool IsPqHost() override { return false; }
    void PostQuit(int) override {}
    void WakeMainLoop() override {}
    TTaskList* GetMainTasks() override { return mainTasks_; }

private:
    TTaskList* mainTasks_;
};

// Opens the display and the renderer over it; both go with the object.
class BenchDisplay {
public:
    BenchDisplay() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, kBenchWidth, kBenchHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window_;
        TRenderer* renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(kBenchWidth, kBenchHeight, false, true, true, false);
        renderer->GetDisplay().ClipToGameArea(kBenchWidth, kBenchHeight);
    }
    ~BenchDisplay() {
        if (!window_) return;
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window_);
    }
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;

    bool IsOpen() const { return window_ != nullptr; }

private:
    SDL_Window* window_ = nullptr;
};

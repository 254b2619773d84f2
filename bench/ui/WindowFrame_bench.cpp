// The window manager's own cost: a frame of a screen of 300 windows against a frame of the bare
// screen (the difference is the walk of the tree, since these windows draw nothing themselves),
// drawn through the renderer on the OpenGL device, with and without presenting; and routing one
// mouse move through that tree.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/core/PlatformTime.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"
#include "platform/os/Clock.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Always in the foreground, never waiting for a flip.
class BenchWindowHost final : public WindowManagerHost {
public:
    uint32_t GetTime() override { return GetPlatformTime(); }
    bool IsActive() override { return true; }
    bool IsFullScreen() override { return false; }
    bool IsFlipDone() override { return true; }
    bool IsPqHost() override { return false; }
    void PostQuit(int) override {}
    TTaskList* GetMainTasks() override { return nullptr; }
};

// A screen of panels in a grid, each holding a row of small windows: 20 panels of 14.
void BuildScreen(TWindow* root, int windows) {
    constexpr int kPerPanel = 14;
    for (int made = 0, panelIndex = 0; made < windows; ++panelIndex) {
        TWindow* panel = new TWindow;
        root->AddChild(panel, false);
        panel->SetPosition(10 + (panelIndex % 4) * 195, 10 + (panelIndex / 4) * 115);
        panel->SetSize(185, 105);
        ++made;
        for (int i = 0; i < kPerPanel - 1 && made < windows; ++i, ++made) {
            TWindow* item = new TWindow;
            panel->AddChild(item, false);
            item->SetPosition(5 + (i % 6) * 30, 5 + (i / 6) * 33);
            item->SetSize(26, 28);
        }
    }
}

class Stage {
public:
    explicit Stage(int windows) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window_;
        TRenderer* renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(kWidth, kHeight, false, true, true, false);
        renderer->GetDisplay().ClipToGameArea(kWidth, kHeight);
        manager_ = std::make_unique<TWindowManager>(std::make_unique<BenchWindowHost>());
        manager_->MakeRootScreen(kWidth, kHeight);
        BuildScreen(manager_->GetScreen(), windows);
    }
    ~Stage() {
        manager_.reset();
        TRenderer::DestroyInstance();
        if (window_) SDL_DestroyWindow(window_);
    }
    bool Ready() const { return manager_ != nullptr; }
    const char* Error() const { return SDL_GetError(); }
    void Frame() {
        clock_.Advance(TWindowManager::kFrameInterval);
        manager_->Invalidate();
        TPlatformEvent tick;
        tick.type = kEventTick;
        manager_->HandleEvent(tick);
    }
    TWindowManager& Manager() { return *manager_; }

private:
    os::FakeClock clock_{1000};
    SDL_Window* window_ = nullptr;
    std::unique_ptr<TWindowManager> manager_;
};

void DrawFrame(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    if (!stage.Ready()) {
        state.SkipWithError(stage.Error());
        return;
    }
    for (auto _ : state) stage.Frame();
    state.counters["windows"] = double(state.range(0));
}

// The same without presenting, which the display's own pace dominates: what the walk costs.
void WalkTree(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    if (!stage.Ready()) {
        state.SkipWithError(stage.Error());
        return;
    }
    TRenderer* renderer = TRenderer::GetInstance();
    for (auto _ : state) {
        renderer->BeginDraw(false);
        stage.Manager().GetScreen()->DrawTree();
        renderer->EndDraw(false);
    }
    state.counters["windows"] = double(state.range(0));
}

void RouteMouseMove(benchmark::State& state) {
    Stage stage(300);
    if (!stage.Ready()) {
        state.SkipWithError(stage.Error());
        return;
    }
    TPlatformEvent move;
    move.type = kEventMouseMove;
    uint32_t step = 0;
    for (auto _ : state) {
        // A walk over the whole screen, over panels, their windows and the gaps between them.
        move.x = int32_t((step * 37) % kWidth);
        move.y = int32_t((step * 53) % kHeight);
        ++step;
        stage.Manager().HandleEvent(move);
    }
}

BENCHMARK(DrawFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(WalkTree)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(RouteMouseMove)->Unit(benchmark::kMicrosecond);

}  // namespace

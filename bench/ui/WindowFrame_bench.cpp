// The window manager's own cost: a frame of a screen of 300 windows against a frame of the bare
// screen (the difference is the walk of the tree, since these windows draw nothing themselves),
// drawn through the renderer on the OpenGL device, with and without presenting; and routing one
// mouse move through that tree.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ui/BenchDisplay.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"
#include "platform/os/Clock.h"

namespace {

constexpr int kWidth = kBenchWidth;
constexpr int kHeight = kBenchHeight;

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
        if (!display_.IsOpen()) return;
        manager_ = std::make_unique<TWindowManager>(std::make_unique<BenchWindowHost>());
        manager_->MakeRootScreen(kWidth, kHeight);
        BuildScreen(manager_->GetScreen(), windows);
    }
    ~Stage() { manager_.reset(); }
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
    BenchDisplay display_;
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

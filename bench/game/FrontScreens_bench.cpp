// The screens in front of play, on the shipped content and the OpenGL display, timed in thread CPU
// time (the machine may be shared; llvmpipe rasterises on threads of its own, left out here):
//   credits: one frame of the shipped credits scrolling: budget 0.3 ms;
//   typing: one character typed into the name dialog's field, and taken back: budget 1 ms each;
//   intro over the floor: one whole frame of the intro over the paused first day of the first
//     shop, its customers on the floor: budget 2 ms.
// "over_budget" is 1 when the median misses the budget.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchFigures.h"
#include "bench/game/GameStage.h"
#include "engine/CBaseGame.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TRenderer.h"
#include "game/shell/CCredits.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/PlayStateParams.h"

namespace {

void CreditsFrame(benchmark::State& state) {
    GameStage stage;
    TWindow* dialog = stage.Ready() ? stage.OpenDialog("scripts/credits.lua") : nullptr;
    CCredits* credits = dialog ? CCredits::Cast(dialog->FindChild("credits")) : nullptr;
    if (!credits) {
        state.SkipWithError("no display or no credits");
        return;
    }
    TRenderer* renderer = TRenderer::GetExisting();
    std::vector<double> samples;
    uint32_t elapsed = 3000;
    for (auto _ : state) {
        elapsed += 16;
        renderer->BeginDraw(false);
        renderer->Begin2d();
        const double start = ThreadCpuMicroseconds();
        credits->DrawAt(elapsed, nullptr);
        samples.push_back(ThreadCpuMicroseconds() - start);
        renderer->End2d();
        renderer->EndDraw(false);
    }
    ReportMedian(state, samples, 300.0);
}

void TypedCharacter(benchmark::State& state) {
    GameStage stage;
    TWindow* dialog = stage.Ready() ? stage.OpenDialog("scripts/entername.lua") : nullptr;
    TCustomTextEdit* field = dialog ? TCustomTextEdit::Cast(dialog->FindChild("nameedit")) : nullptr;
    if (!field) {
        state.SkipWithError("no display or no name dialog");
        return;
    }
    stage.Windows().SetFocusWindow(field);
    std::vector<double> samples;
    TPlatformEvent typed;
    typed.type = kEventCharacter;
    for (auto _ : state) {
        typed.data = field->GetText().Length() < 8 ? 'a' : 8;
        const double start = ThreadCpuMicroseconds();
        stage.Windows().HandleEvent(typed);
        samples.push_back(ThreadCpuMicroseconds() - start);
    }
    ReportMedian(state, samples, 1000.0);
}

void IntroOverTheFloor(benchmark::State& state) {
    GameStage stage;
    if (!stage.Ready()) {
        state.SkipWithError("no display");
        return;
    }
    PlayStateParams day;
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, day);
    CPlayState* play = CPlayState::GetInstance();
    if (!play) {
        state.SkipWithError("no play screen");
        return;
    }
    // A minute of the day, so that customers stand on the floor.
    for (int step = 0; step < 60000 / 16; ++step) {
        stage.clock.Advance(16);
        play->Update();
    }
    Velox::CBaseGame::OpenModalWindow("scripts/introstate.lua", 0);
    stage.Tick();
    std::vector<double> samples;
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    const uint64_t spans = drawer->GetSpansEmitted();
    for (auto _ : state) {
        stage.clock.Advance(16);
        const double start = ThreadCpuMicroseconds();
        stage.Frame();
        samples.push_back(ThreadCpuMicroseconds() - start);
    }
    state.counters["floor_objects"] = double(play->objects->GetCount());
    state.counters["text_spans"] = double(drawer->GetSpansEmitted() - spans) / double(samples.size());
    ReportMedian(state, samples, 2000.0);
}

BENCHMARK(CreditsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypedCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntroOverTheFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

// One step of a busy shop floor (see BusyScene.h) on a device that discards draws. Reports the
// main thread's CPU time of the object manager's update alone (budget 0.1 ms), of drawing the
// objects' sprites through the renderer (0.3 ms), of the whole engine update with effects and
// particles (0.3 ms) and of the whole draw (0.7 ms). The floor scene (FloorScene.h) has budgets of
// its own: 0.05 ms to update, 0.2 ms to submit its draws. The stations of a busy day
// (StationScene.h) have 0.1 ms for one step with its animation resumes and its draw submission.
// The garment stations (GarmentStationScene.h) count towards the same 0.1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/engine/BusyScene.h"
#include "bench/engine/DiscardingDisplay.h"
#include "bench/engine/FloorScene.h"
#include "bench/engine/StationScene.h"
#include "bench/engine/GarmentStationScene.h"
#include "bench/engine/CustomerScene.h"
#include "bench/BenchFigures.h"
#include "bench/game/BusiestLevel.h"
#include "bench/game/BusyDayReplay.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

// A renderer over the discarding device, in a 2-D frame for as long as it lives.
class DiscardingFrame {
public:
    DiscardingFrame() { TAssetManager::SetInstance(&assets_); }
    ~DiscardingFrame() { TAssetManager::SetInstance(nullptr); }
    void Begin() {
        display_.Renderer().BeginDraw(false);
        display_.Renderer().Begin2d();
    }
    void End() {
        display_.Renderer().End2d();
        display_.Renderer().EndDraw(false);
    }

private:
    TAssetManager assets_;
    DiscardingDisplay display_;
};

void ObjectUpdate(benchmark::State& state) {
    busy::Scene scene(2024);
    for (auto _ : state) {
        for (int m = 0; m < busy::kMessagesPerStep; ++m) {
            Velox::CObject* target = scene.floor[scene.random.GenRandInt32() % busy::kObjects];
            scene.objects.PostMessage(target, int(scene.random.GenRandInt32() % 12), target, 1, 0, 0);
        }
        scene.objects.Update();
    }
    state.counters["objects"] = double(scene.objects.GetCount());
}
BENCHMARK(ObjectUpdate)->Unit(benchmark::kMicrosecond);

void ObjectSpriteDraw(benchmark::State& state) {
    DiscardingFrame frame;
    busy::Scene scene(2024);
    for (auto _ : state) {
        frame.Begin();
        scene.objects.Draw();
        frame.End();
    }
}
BENCHMARK(ObjectSpriteDraw)->Unit(benchmark::kMicrosecond);

void BusyUpdate(benchmark::State& state) {
    busy::Scene scene(2024);
    for (auto _ : state) scene.Update();
    state.counters["effects"] = double(scene.effects.GetEffects().size());
}
BENCHMARK(BusyUpdate)->Unit(benchmark::kMicrosecond);

void BusyDraw(benchmark::State& state) {
    DiscardingFrame frame;
    busy::Scene scene(2024);
    // A scene in motion: particles past their first delays, effects in their later steps.
    for (int step = 0; step < 120; ++step) scene.Update();
    for (auto _ : state) {
        frame.Begin();
        scene.Draw();
        frame.End();
    }
}
BENCHMARK(BusyDraw)->Unit(benchmark::kMicrosecond);

void FloorUpdate(benchmark::State& state) {
    floorbench::Scene scene;
    for (auto _ : state) scene.Update();
    state.counters["objects"] = double(scene.objects.GetCount());
}
BENCHMARK(FloorUpdate)->Unit(benchmark::kMicrosecond);

void FloorDraw(benchmark::State& state) {
    DiscardingFrame frame;
    floorbench::Scene scene;
    for (int step = 0; step < 60; ++step) scene.Update();
    for (auto _ : state) {
        frame.Begin();
        scene.objects.Draw();
        frame.End();
    }
}
BENCHMARK(FloorDraw)->Unit(benchmark::kMicrosecond);

void StationFrame(benchmark::State& state) {
    DiscardingFrame frame;
    stationbench::Scene scene;
    for (auto _ : state) {
        scene.Step();
        frame.Begin();
        scene.Draw();
        frame.End();
    }
    state.counters["objects"] = double(scene.Objects().GetCount());
    state.counters["animating"] = double(scene.AnimatingMachines());
    state.counters["treats"] = double(scene.ShownTreats());
}
BENCHMARK(StationFrame)->Unit(benchmark::kMicrosecond);

// The garment stations' step: the rack, the dressed mannequin and the tossing bin.
void GarmentStationsUpdate(benchmark::State& state) {
    DiscardingFrame frame;
    garmentbench::Scene scene;
    for (auto _ : state) scene.Update();
    state.counters["objects"] = double(scene.objects.GetCount());
    const auto& hangers = scene.rack->GetHangers();
    state.counters["hung"] = double(std::count_if(hangers.begin(), hangers.end(), [](const RackHanger& h) { return h.item != nullptr; }));
    state.counters["bin_busy"] = scene.bin->GetState() == CRecyclingObject::kRecycling ? 1.0 : 0.0;
}
BENCHMARK(GarmentStationsUpdate)->Unit(benchmark::kMicrosecond);

void GarmentStationsDraw(benchmark::State& state) {
    DiscardingFrame frame;
    garmentbench::Scene scene;
    for (auto _ : state) {
        frame.Begin();
        scene.objects.Draw();
        frame.End();
    }
}
BENCHMARK(GarmentStationsDraw)->Unit(benchmark::kMicrosecond);

// The customers of a full shop (CustomerScene.h), on the shipped data: one step, main-thread CPU
// time, budget 0.1 ms; the draw submission, budget 0.3 ms; one customer's step that changes its
// mood (the mood's Lua text run on its animation, then played), budget 50 us.
void CustomersUpdate(benchmark::State& state) {
    DiscardingFrame frame;
    customerbench::Scene scene;
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds();
        scene.Update();
        samples.push_back(ThreadCpuMicroseconds() - start);
    }
    state.counters["customers"] = double(scene.Customers().size());
    state.counters["queued"] = scene.InState(CCustomer::kQueued);
    state.counters["seated"] = scene.Seated();
    state.counters["dragged"] = scene.InState(CCustomer::kDragged);
    state.counters["wishes"] = scene.ShownWishes();
    ReportMedian(state, samples, 100.0);
}
BENCHMARK(CustomersUpdate)->Unit(benchmark::kMicrosecond);

void CustomersDraw(benchmark::State& state) {
    DiscardingFrame frame;
    customerbench::Scene scene;
    std::vector<double> samples;
    for (auto _ : state) {
        frame.Begin();
        const double start = ThreadCpuMicroseconds();
        scene.Draw();
        samples.push_back(ThreadCpuMicroseconds() - start);
        frame.End();
    }
    state.counters["objects"] = double(scene.Objects().GetCount());
    ReportMedian(state, samples, 300.0);
}
BENCHMARK(CustomersDraw)->Unit(benchmark::kMicrosecond);

void CustomerMoodChange(benchmark::State& state) {
    DiscardingFrame frame;
    customerbench::Scene scene;
    std::vector<double> samples;
    int changes = 0;
    for (auto _ : state) {
        // A customer at rest in another mood than happy; the floor runs on until one is.
        state.PauseTiming();
        CCustomer* customer = nullptr;
        while (customer == nullptr) {
            for (CCustomer* candidate : scene.Customers()) {
                const int mood = candidate->GetCurrentMood();
                if (mood != kMoodHappy && candidate->GetWantedMood() == mood) {
                    customer = candidate;
                    break;
                }
            }
            if (customer == nullptr) scene.Update();
        }
        customer->AddHearts(CCustomer::kMaxHearts);
        state.ResumeTiming();
        const double start = ThreadCpuMicroseconds();
        customer->Update();
        samples.push_back(ThreadCpuMicroseconds() - start);
        changes += customer->GetCurrentMood() == kMoodHappy;
    }
    state.counters["mood_changes"] = changes;
    ReportMedian(state, samples, 50.0);
}
BENCHMARK(CustomerMoodChange)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The busiest story day of the shipped shops (BusiestLevel.h) on the real play screen, replayed by
// a busy user (BusyDayReplay.h) on the discarding device, a minute into the day: one whole frame,
// the day's step with its animations and the window tree drawn, main-thread CPU time, budget 2 ms.
void BusiestDayFrame(benchmark::State& state) {
    GameStage stage(GameStage::Device::kDiscarding, true);
    const BusiestDay busiest = stage.Ready() ? FindBusiestDay() : BusiestDay{};
    BusyDayReplay replay(2024);
    CPlayState* play = stage.Ready() ? replay.Open(stage, busiest.shopIndex, busiest.levelIndex) : nullptr;
    if (play == nullptr) {
        state.SkipWithError("no assets beside the program, or no play screen");
        return;
    }
    for (int step = 0; step < 60000 / 16; ++step) replay.Step(stage, *play);
    auto& device = static_cast<DiscardingGpuDevice&>(TRenderer::GetExisting()->GetDisplay().GetDevice());
    const long drawsBefore = device.draws;
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds();
        replay.Step(stage, *play);
        stage.Frame();
        samples.push_back(ThreadCpuMicroseconds() - start);
    }
    int queued = 0, seated = 0;
    for (Velox::CObject* object : play->objects->GetObjects()) {
        const auto* customer = dynamic_cast<CCustomer*>(object);
        if (customer == nullptr || customer->currentState == CCustomer::kGone) continue;
        queued += customer->currentState == CCustomer::kQueued;
        seated += customer->IsSeated();
    }
    state.counters["draws_per_frame"] = double(device.draws - drawsBefore) / double(samples.size());
    state.counters["shop"] = busiest.shopIndex + 1;
    state.counters["level"] = busiest.levelIndex + 1;
    state.counters["objects"] = double(play->objects->GetCount());
    state.counters["queued"] = queued;
    state.counters["seated"] = seated;
    state.counters["emitters"] = play->particles->GetEmitterCount();
    state.counters["effects"] = double(play->effects->GetEffects().size());
    ReportMedian(state, samples, 2000.0);
}
BENCHMARK(BusiestDayFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

// The results' tally over the paused busy floor (TallyScene.h): the worst whole frame of a count
// (the tally's step, then the floor and the tally's effects drawn), main-thread CPU time, budget
// 2 ms. The first count rasterises the glyphs of its texts; later counts find them cached.
#include <time.h>

#include "bench/engine/TallyScene.h"

namespace {

void TallyOverBusyFloor(benchmark::State& state) {
    DiscardingFrame frame;
    tallybench::Scene scene;
    double worst = 0.0;
    int worstStep = -1;
    for (auto _ : state) {
        CResultsState results;
        while (!results.IsTallyFinished()) {
            const double start = ThreadCpuMicroseconds() / 1000.0;
            results.Update();
            frame.Begin();
            scene.Draw(results);
            frame.End();
            const double spent = ThreadCpuMicroseconds() / 1000.0 - start;
            if (spent > worst) worst = spent, worstStep = results.GetTallyStep();
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_step"] = worstStep;
    state.counters["over_budget"] = worst > 2.0 ? 1 : 0;
}
BENCHMARK(TallyOverBusyFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

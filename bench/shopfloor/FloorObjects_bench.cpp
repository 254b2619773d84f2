// One floor step with the player's objects: a walker at the fastest speed leaving its star trail
// (a few hundred effects once it has walked a while), 30 items and 9 buttons, updated by the object
// manager and the effects. Timed in thread CPU time (the machine may be shared); budget 0.25 ms a
// step. No device: drawing is left out. "over_budget" is 1 when the median step misses it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "bench/BenchFigures.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"
#include "game/shopfloor/FloorContext.h"

namespace {

constexpr double kBudgetMicroseconds = 250.0;
constexpr int kItems = 30;
constexpr int kButtons = 9;
constexpr int kWarmUpSteps = 600;

// Two corners of the floor the walker is sent between.
class Corner : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    explicit Corner(TVec2 dock) : dock_(dock) {}
    TVec2 GetPlayerDockPoint() const override { return dock_; }
    int GetWalkMessageId() const override { return 7; }
    void OnPlayerArrived(std::vector<CItemObject*>&) override {}

private:
    TVec2 dock_;
};

struct Floor {
    explicit Floor(TRandom& random) : effects(Velox::GeneratorRandom(random)) {
        FloorContext& floor = GetFloorContext();
        floor.objects = &objects;
        floor.effects = &effects;
        floor.random = Velox::GeneratorRandom(random);
        player = new CPlayer([] { return 0u; });
        objects.AddObject(player);
        player->Init(TVec2(60, 80), 3, 5);
        corners[0] = new Corner(TVec2(60, 80));
        corners[1] = new Corner(TVec2(740, 540));
        objects.AddObject(corners[0]);
        objects.AddObject(corners[1]);
        for (int i = 0; i < kItems; ++i) {
            auto* item = new CItemObject();
            item->InitGarment(corners[0], i % 4, TVec2(float(20 * i), 300), i % 3);
            objects.AddObject(item);
        }
        for (int i = 0; i < kButtons; ++i) {
            auto* button = new CButtonObject();
            objects.AddObject(button);
            button->Init(corners[1], TVec2(float(50 + 60 * i), 560), i, -1);
        }
    }
    ~Floor() { ResetFloorContext(); }

    void Step() {
        if (player->IsIdle()) {
            next = 1 - next;
            player->OnMessage(7, corners[next], 0, 0, 0);
        }
        objects.Update();
        effects.Update();
    }

    Velox::CEffectManager effects;
    Velox::CObjectManager objects;
    CPlayer* player = nullptr;
    Corner* corners[2] = {};
    int next = 0;
};

void BM_FloorObjectsStep(benchmark::State& state) {
    TRandom random;
    random.InitGenRand(2024);
    Floor floor(random);
    for (int i = 0; i < kWarmUpSteps; ++i) floor.Step();
    std::vector<double> steps;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds();
        floor.Step();
        steps.push_back(ThreadCpuMicroseconds() - start);
    }
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    state.counters["median_us"] = median;
    state.counters["effects"] = double(floor.effects.GetEffects().size());
    state.counters["over_budget"] = median > kBudgetMicroseconds ? 1 : 0;
}
BENCHMARK(BM_FloorObjectsStep)->Iterations(2000);

}  // namespace

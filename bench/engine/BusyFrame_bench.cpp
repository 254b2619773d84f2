// One step of a busy shop floor: 400 objects, half of them walking with an automatic depth key,
// and 50 engine messages posted per step. Reports the CPU time of the object manager's update
// with its sort (budget: 0.1 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/CObjectManager.h"
#include "engine/CStateObject.h"

namespace {

using Velox::CObject;
using Velox::CObjectManager;
using Velox::CStateObject;

constexpr int kObjects = 400;
constexpr int kMessagesPerStep = 50;

// Walks up and down a strip of the floor and changes state on a timer, as customers and the player
// do; fixed objects only count their timers, as stations do.
class FloorObject : public CStateObject {
public:
    FloorObject(int index, bool walking) : speed_(walking ? float(1 + index % 3) : 0.0f) {
        flags = kUpdated | kVisible | kReceivesMessages | (walking ? kAutoDepth : kDepthOnAdd);
        kind = index % 4;
        size = {60, float(40 + index % 50)};
        position = {float((index * 53) % 800), float(100 + (index * 29) % 450)};
        wantedState = 0;
    }

    void Update() override {
        CStateObject::Update();
        if (stateChanged) timerMs = 400 + 16 * (currentState % 7);
        if (timerMs <= 0) wantedState = currentState + 1;
        position.y += speed_;
        if (position.y > 560 || position.y < 100) speed_ = -speed_;
    }

    void OnMessage(int id, CObject*, uint32_t param1, uint32_t, uint32_t) override { handled_ += uint32_t(id) + param1; }

private:
    float speed_;
    uint32_t handled_ = 0;
};

void BusyFrameUpdate(benchmark::State& state) {
    CObjectManager manager;
    std::vector<CObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(new FloorObject(i, i % 2 == 1));
        manager.AddObject(objects.back());
    }
    uint32_t seed = 2024;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (auto _ : state) {
        for (int m = 0; m < kMessagesPerStep; ++m) {
            CObject* target = objects[next() % kObjects];
            CObject* sender = objects[next() % kObjects];
            manager.PostMessage(target, int(next() % 12), sender, next() % 5, 0, 0);
        }
        manager.Update();
    }
    state.counters["objects"] = double(manager.GetCount());
}
BENCHMARK(BusyFrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

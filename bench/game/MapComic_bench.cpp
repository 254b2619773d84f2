// Opening the map (fifty level buttons and markers over the map picture, for a player with two
// shops open) and the comic before the first level (its page drawn), each from the game's own
// script and assets on a device that discards draws, with the pictures already loaded as a screen
// opened a second time finds them. The target is under 10 ms each in Release; the machine is
// shared, so read the CPU time.
#include <benchmark/benchmark.h>

#include "bench/game/GameStage.h"
#include "engine/CBaseGame.h"
#include "framework/ui/TModalWindow.h"
#include "game/shell/CGameSettings.h"

namespace {

// The game's screens on the discarding device, for a player with two shops open.
class ScreenStage {
public:
    ScreenStage() : stage_(GameStage::Device::kDiscarding) {
        if (!stage_.Ready()) return;
        CareerRecord& career = CGameSettings::GetInstance()->GetCareer();
        career.SetShopUnlocked(1, true);
        for (int level = 0; level < 10; ++level) career.SetLevelUnlocked(0, level, true);
    }
    bool Ready() const { return stage_.Ready(); }
    int Open(const char* path, uint32_t handOver) {
        TModalWindow* modal = Velox::CBaseGame::OpenModalWindow(path, handOver);
        TWindow* screen = modal && !modal->GetChildren().empty() ? modal->GetChildren().front() : nullptr;
        return screen ? int(screen->GetChildren().size()) : 0;
    }
    // Closes every screen and deletes its windows.
    void CloseAll() {
        stage_.Windows().DoPopModal(stage_.Windows().GetScreen()->GetIdString());
        stage_.Tick();
    }
    void AtLevel(int shop, int level) {
        CareerRecord& career = CGameSettings::GetInstance()->GetCareer();
        career.currentShop = shop;
        career.currentLevel = level;
    }

private:
    GameStage stage_;
};

void OpenScreen(benchmark::State& state, const char* path, uint32_t handOver) {
    ScreenStage stage;
    if (!stage.Ready()) {
        state.SkipWithError("no assets beside the program");
        return;
    }
    // Once untimed: the pictures, fonts and sounds are loaded and stay loaded.
    stage.AtLevel(0, 0);
    stage.Open(path, handOver);
    stage.CloseAll();
    int windows = 0;
    for (auto _ : state) {
        windows = stage.Open(path, handOver);
        state.PauseTiming();
        stage.CloseAll();
        stage.AtLevel(0, 0);
        state.ResumeTiming();
    }
    state.counters["windows"] = windows;
}

void OpenMap(benchmark::State& state) { OpenScreen(state, "scripts/mapstate.lua", 0); }
BENCHMARK(OpenMap)->Unit(benchmark::kMillisecond);

void OpenComic(benchmark::State& state) { OpenScreen(state, "scripts/comicstate.lua", 1); }
BENCHMARK(OpenComic)->Unit(benchmark::kMillisecond);

}  // namespace

// The game's start-up figures on the shipped assets, Release, offscreen display and dummy sound,
// in wall-clock time (what the player waits for; figures taken on a loaded machine are rough):
//   first menu frame: the application runner and the game's own start and event loop, from the
//     start to the first frame drawn with the menu on top, for a player who played before; the
//     splash stays up for its time on a clock that the loop's waits move on, so its display time
//     is left out and its work is not: budget 0.3 s;
//   busiest day open: from the map on the screen, the busiest story day (BusiestLevel.h) launched
//     as the map launches it, through the play screen's first step to its first frame drawn, its
//     pictures not yet loaded: budget 250 ms;
//   sound table: every sound of the shipped audio folders loaded as the game loads them at start:
//     budget 150 ms;
//   textures resident: the texture memory of the busiest screens, the busiest day a minute into
//     busy play and the upgrade screen: budget 64 MB.
// "over_budget" is 1 when the median misses the budget.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/game/BusiestLevel.h"
#include "bench/game/BusyDayReplay.h"
#include "bench/game/GameStage.h"
#include "engine/CSoundTable.h"
#include "framework/core/ApplicationRunner.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPrefs.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TWindowManager.h"
#include "game/app/CGameMain.h"
#include "platform/os/Clock.h"
#include "platform/os/TemporaryFolder.h"
#include "platform/window/ScriptedEventSource.h"

namespace {

constexpr const char* kMenuScreen = "scripts/menustate.lua";

std::string TopModalName() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindow* top = windows ? windows->GetTopModal() : nullptr;
    return top ? top->GetName().CStr() : "";
}

struct StartFigures {
    // Negative when the menu never came.
    double wallMs = -1.0;
    double processCpuMs = 0.0;
    double mainThreadCpuMs = 0.0;
};

// One start of the whole game in this process, on a scratch user folder whose player played
// before: the milliseconds to the first menu frame, on the wall clock and in the process's CPU.
StartFigures StartToFirstMenuFrame() {
    os::TemporaryFolder scratch;
    std::filesystem::create_directories(scratch.File("run"));
    std::filesystem::create_directory_symlink(BenchProgramFolder() + "/assets", scratch.File("run/assets"));
    for (const char* folder : {"data", "state", "runtime"}) std::filesystem::create_directories(scratch.File(folder));
    setenv("XDG_DATA_HOME", scratch.File("data").c_str(), 1);
    setenv("XDG_STATE_HOME", scratch.File("state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", scratch.File("runtime").c_str(), 1);
    const std::filesystem::path previousFolder = std::filesystem::current_path();

    // Every wait of the loop moves the clock on a frame, and a second while the splash shows: its
    // picture is loaded and drawn, its display time passes in a few frames.
    os::FakeClock clock(10'000);
    platform::ScriptedEventSource events;
    events.OnWait([&clock](uint32_t) {
        clock.Advance(TopModalName() == CGameMain::kSplashWindowName ? 1000 : 16);
    });
    platform::SetScriptedEventSource(&events);

    static double menuAt = -1.0;
    static double menuCpuAt = 0.0;
    static double menuThreadAt = 0.0;
    menuAt = -1.0;
    const double start = WallMicroseconds();
    const double startCpu = ProcessCpuMicroseconds();
    const double startThread = ThreadCpuMicroseconds();
    const std::string workingFolder = "-wd=" + scratch.File("run");
    const char* argv[] = {"boutique", workingFolder.c_str(), "--multiple"};
    RunApplication(3, argv,
                   [](TPlatform* platform, const char*) {
                       TPrefs prefs(true);
                       prefs.SetString("name", "Ada", 0, true);
                       prefs.SetInt("curuser", 0, -1, true);
                       prefs.SetInt("fullscreen", 0, -1, true);
                       CGameMain game(*platform);
                       game.Start();
                       TPlatformEvent event;
                       // The loop of CGameMain::RunEventLoop, watched: a tick draws the frame.
                       for (int guard = 0; guard < 100'000; ++guard) {
                           platform->PumpEvents(&event);
                           if (!game.HandleEvent(event)) break;
                           if (event.type == kEventTick && TopModalName() == kMenuScreen) {
                               menuAt = WallMicroseconds();
                               menuCpuAt = ProcessCpuMicroseconds();
                               menuThreadAt = ThreadCpuMicroseconds();
                               break;
                           }
                       }
                       game.End();
                       return 0;
                   },
                   true, VersionBlock{"Boutique Rush", "boutique", {1, 0, 0, 0}});
    platform::SetScriptedEventSource(nullptr);
    std::filesystem::current_path(previousFolder);
    if (menuAt < 0) return {};
    return {(menuAt - start) / 1000.0, (menuCpuAt - startCpu) / 1000.0, (menuThreadAt - startThread) / 1000.0};
}

void FirstMenuFrame(benchmark::State& state) {
    std::vector<double> samples, cpu, mainThread;
    for (auto _ : state) {
        const StartFigures figures = StartToFirstMenuFrame();
        if (figures.wallMs < 0) {
            state.SkipWithError("the menu never came");
            return;
        }
        samples.push_back(figures.wallMs * 1000.0);
        cpu.push_back(figures.processCpuMs);
        mainThread.push_back(figures.mainThreadCpuMs);
    }
    // What the start cost the machine, beside what it waited: all threads (the software rasteriser
    // has its own), and the main thread alone.
    state.counters["process_cpu_ms"] = MedianOf(cpu);
    state.counters["main_thread_cpu_ms"] = MedianOf(mainThread);
    ReportMedian(state, samples, 300'000.0);
}
BENCHMARK(FirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(7);

void BusiestDayOpen(benchmark::State& state) {
    std::vector<double> samples;
    BusiestDay busiest;
    for (auto _ : state) {
        state.PauseTiming();
        // A stage of its own each time: no picture of the day is loaded yet.
        GameStage stage(GameStage::Device::kOpenGl, true);
        if (!stage.Ready()) {
            state.SkipWithError("no display, or no assets beside the program");
            return;
        }
        busiest = FindBusiestDay();
        // The map on the screen, drawn, as the player sees it before the launch.
        Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        stage.Tick();
        stage.Step();
        stage.Frame();
        state.ResumeTiming();
        const double start = WallMicroseconds();
        Velox::CBaseGame::CloseModalWindow("MapModalWindow");
        CPlayState* play = stage.OpenDay(busiest.shopIndex, busiest.levelIndex);
        stage.Tick();
        stage.Step();
        stage.Frame();
        samples.push_back(WallMicroseconds() - start);
        if (play == nullptr) {
            state.SkipWithError("no play screen");
            return;
        }
    }
    state.counters["shop"] = busiest.shopIndex + 1;
    state.counters["level"] = busiest.levelIndex + 1;
    ReportMedian(state, samples, 250'000.0);
}
BENCHMARK(BusiestDayOpen)->Unit(benchmark::kMillisecond)->Iterations(7);

void SoundTableLoad(benchmark::State& state) {
    const std::string folder = BenchProgramFolder();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no program folder");
        return;
    }
    BuildNameIndex();
    std::vector<double> samples;
    for (auto _ : state) {
        // Nothing loaded before: a manager of its own each time.
        TAssetManager assets;
        TAssetManager::SetInstance(&assets);
        const double start = WallMicroseconds();
        CSoundTable table;
        table.LoadSounds();
        samples.push_back(WallMicroseconds() - start);
        TAssetManager::SetInstance(nullptr);
    }
    ReportMedian(state, samples, 150'000.0);
}
BENCHMARK(SoundTableLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void TexturesResident(benchmark::State& state) {
    constexpr double kMegabyte = 1024.0 * 1024.0;
    std::vector<double> samples;
    double day = 0.0, upgrades = 0.0;
    for (auto _ : state) {
        GameStage stage(GameStage::Device::kOpenGl, true);
        if (!stage.Ready()) {
            state.SkipWithError("no display, or no assets beside the program");
            return;
        }
        const BusiestDay busiest = FindBusiestDay();
        BusyDayReplay replay(2024);
        CPlayState* play = replay.Open(stage, busiest.shopIndex, busiest.levelIndex);
        if (play == nullptr) {
            state.SkipWithError("no play screen");
            return;
        }
        for (int step = 0; step < 60000 / 16; ++step) replay.Step(stage, *play);
        stage.Frame();
        day = double(stage.Assets().GetResidentBytes(TTexture::TypeKey())) / kMegabyte;
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        stage.Tick();
        Velox::CBaseGame::OpenModalWindow("scripts/upgradestate.lua", 0);
        stage.Tick();
        stage.Frame();
        upgrades = double(stage.Assets().GetResidentBytes(TTexture::TypeKey())) / kMegabyte;
        samples.push_back(std::max(day, upgrades));
    }
    const double median = MedianOf(samples);
    state.counters["busiest_day_mb"] = day;
    state.counters["upgrade_screen_mb"] = upgrades;
    state.counters["median_mb"] = median;
    state.counters["over_budget"] = median > 64.0 ? 1 : 0;
}
BENCHMARK(TexturesResident)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

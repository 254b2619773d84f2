// Opening the map (fifty level buttons and markers over the map picture, for a player with two
// shops open) and the comic before the first level (its page drawn), each from the game's own
// script and assets on a device that discards draws, with the pictures already loaded as a screen
// opened a second time finds them. The target is under 10 ms each in Release; the machine is
// shared, so read the CPU time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/engine/DiscardingGpuDevice.h"
#include "engine/CBaseGame.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "bench/ui/BenchDisplay.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/ShellDialogTypes.h"
#include "game/shell/ShellScreenTypes.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

class ScreenStage {
public:
    ScreenStage() {
        // The build links the project's assets beside the program.
        const std::string program = os::ProgramPath();
        if (chdir(program.substr(0, program.rfind('/')).c_str()) != 0) return;
        SetSpecialFolders(user_.Path().c_str(), user_.Path().c_str(), "");
        BuildNameIndex();
        TSettingsMap::Set("encryptionkey", "BenchKey1234");
        TAssetManager::SetInstance(&assets_);
        TRenderer* renderer =
            TRenderer::CreateInstance(std::make_unique<DiscardingGpuDevice>(), std::make_unique<FakeDisplayHost>());
        renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        strings_.Load("strings.xml");
        manager_ = std::make_unique<TWindowManager>(std::make_unique<BenchWindowHost>(&tasks_));
        manager_->MakeRootScreen(800, 600);
        script_ = new TWindowScript(strings_);
        manager_->SetScript(script_);
        RegisterShellDialogTypes(manager_.get());
        RegisterShellScreenTypes(manager_.get());
        game_ = std::make_unique<Velox::CBaseGame>(script_->GetState());
        CGameSettings::Create(script_);
        CGameSettings* settings = CGameSettings::GetInstance();
        settings->CreateNewUser("Bench");
        settings->GetCareer().SetShopUnlocked(1, true);
        for (int level = 0; level < 10; ++level) settings->GetCareer().SetLevelUnlocked(0, level, true);
        ready_ = true;
    }
    ~ScreenStage() {
        manager_.reset();
        CGameSettings::Destroy();
        game_.reset();
        tasks_.DeleteAllTasks();
        if (TRenderer::GetInstance()) TRenderer::DestroyInstance();
        TAssetManager::SetInstance(nullptr);
    }
    bool Ready() const { return ready_; }
    int Open(const char* path, uint32_t handOver) {
        TModalWindow* modal = Velox::CBaseGame::OpenModalWindow(path, handOver);
        TWindow* screen = modal && !modal->GetChildren().empty() ? modal->GetChildren().front() : nullptr;
        return screen ? int(screen->GetChildren().size()) : 0;
    }
    // Closes every screen and deletes its windows.
    void CloseAll() {
        manager_->DoPopModal(manager_->GetScreen()->GetIdString());
        TPlatformEvent tick;
        tick.type = kEventTick;
        manager_->HandleEvent(tick);
    }
    void AtLevel(int shop, int level) {
        CareerRecord& career = CGameSettings::GetInstance()->GetCareer();
        career.currentShop = shop;
        career.currentLevel = level;
    }

private:
    os::FakeClock clock_{1000};
    os::TemporaryFolder user_;
    TAssetManager assets_;
    TStringTable strings_;
    TTaskList tasks_;
    std::unique_ptr<TWindowManager> manager_;
    TWindowScript* script_ = nullptr;
    std::unique_ptr<Velox::CBaseGame> game_;
    bool ready_ = false;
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

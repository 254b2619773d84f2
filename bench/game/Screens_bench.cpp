// The screens between shop days on a device that discards draws, main-thread CPU time:
// - the results' tally: the worst single step of a whole count (the steps that lay out and render
//   the headline and the lines' texts into textures), budget 2 ms; the font is loaded first, as
//   the screen's own labels load it, and the first count rasterises the glyphs;
// - the upgrade screen's Populate over the shipped catalogue and first shop, budget 2 ms;
// - the hiscore screen's UpdateText over ten rows, budget 2 ms (below).
// Figures taken on a loaded machine are rough.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/engine/DiscardingGpuDevice.h"
#include "bench/ui/BenchDisplay.h"
#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/online/TNgHiscores.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CUpgradeState.h"
#include "game/shell/ShellDialogTypes.h"
#include "game/shell/ShellScreenTypes.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A renderer over the discarding device, the shipped font, and a player's profile in a scratch
// folder, for as long as it lives.
class ScreenWorld {
public:
    ScreenWorld() {
        InitDebugLog(nullptr);
        ResetFileNames();
        SetSpecialFolders(scratch_.File("").c_str(), scratch_.File("").c_str(), "");
        TAssetManager::SetInstance(&assets_);
        renderer_ = TRenderer::CreateInstance(std::make_unique<DiscardingGpuDevice>(), std::make_unique<FakeDisplayHost>());
        renderer_->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        const std::string font = Shipped("fonts/ui_font.mvec");
        fontBytes_.assign(font.begin(), font.end());
        TFontTable::GetInstance().SetFileReader([this](const TString&, std::vector<uint8_t>* bytes) {
            *bytes = fontBytes_;
            return true;
        });
        for (const char* name : {"data/upgrades.xml", "data/shop_1.xml"}) {
            files_.push_back(Shipped(name));
            RegisterMemoryFile(name, files_.back().data(), unsigned(files_.back().size()));
        }
        TSettingsMap::Set("encryptionkey", "BenchKey1234");
        CGameSettings::Create(nullptr);
        CGameSettings::GetInstance()->CreateNewUser("Bench");
    }
    ~ScreenWorld() {
        CGameSettings::Destroy();
        for (const char* name : {"data/upgrades.xml", "data/shop_1.xml"}) RegisterMemoryFile(name, nullptr, 0);
        TFontTable::GetInstance().SetFileReader(nullptr);
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
        TRenderer::DestroyInstance();
        TAssetManager::SetInstance(nullptr);
    }

private:
    os::TemporaryFolder scratch_;
    TAssetManager assets_;
    TRenderer* renderer_ = nullptr;
    std::vector<uint8_t> fontBytes_;
    std::vector<std::string> files_;
};

void TallyWorstStep(benchmark::State& state) {
    ScreenWorld world;
    // The results dialog's own labels are laid out in the tally's font when the screen opens, so
    // the font is in memory before the count starts.
    TFontTable::GetInstance().GetFont("fonts/ui_font.mvec");
    double worst = 0.0;
    int worstStep = -1;
    for (auto _ : state) {
        CResultsState screen;
        while (!screen.IsTallyFinished()) {
            const double start = ThreadCpuMicroseconds() / 1000.0;
            screen.Update();
            const double spent = ThreadCpuMicroseconds() / 1000.0 - start;
            if (spent > worst) worst = spent, worstStep = screen.GetTallyStep();
        }
    }
    // The worst step is the first count's: later counts find the glyphs rasterised.
    state.counters["worst_step_ms"] = worst;
    state.counters["worst_step"] = worstStep;
    state.counters["over_budget"] = worst > 2.0 ? 1 : 0;
}
BENCHMARK(TallyWorstStep)->Unit(benchmark::kMillisecond)->Iterations(20);

void UpgradePopulate(benchmark::State& state) {
    ScreenWorld world;
    CUpgradeState screen;
    for (auto _ : state) screen.Populate();
}
BENCHMARK(UpgradePopulate)->Unit(benchmark::kMicrosecond);

// The hiscore screen's UpdateText over a local table of ten rows and more (the rows' names, scores
// and ranks written, the panels shown and hidden), on the game's own script and assets beside the
// program: budget 2 ms of main-thread CPU time.
class HiscoreStage {
public:
    HiscoreStage() {
        const std::string program = os::ProgramPath();
        if (chdir(program.substr(0, program.rfind('/')).c_str()) != 0) return;
        InitDebugLog(nullptr);
        ResetFileNames();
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
        for (int entry = 0; entry < 12; ++entry)
            settings->GetHiscores()->AddLocalScore(1000 + 37 * entry, false, nullptr, nullptr);
        Velox::CBaseGame::OpenModalWindow("scripts/hiscores.lua", 0);
        screen_ = CHiscore::GetLive();
    }
    ~HiscoreStage() {
        manager_.reset();
        CGameSettings::Destroy();
        game_.reset();
        tasks_.DeleteAllTasks();
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
        if (TRenderer::GetExisting()) TRenderer::DestroyInstance();
        TAssetManager::SetInstance(nullptr);
    }
    CHiscore* Screen() const { return screen_; }

private:
    os::FakeClock clock_{1000};
    os::TemporaryFolder user_;
    TAssetManager assets_;
    TStringTable strings_;
    TTaskList tasks_;
    std::unique_ptr<TWindowManager> manager_;
    TWindowScript* script_ = nullptr;
    std::unique_ptr<Velox::CBaseGame> game_;
    CHiscore* screen_ = nullptr;
};

void HiscoreUpdateText(benchmark::State& state) {
    HiscoreStage stage;
    CHiscore* screen = stage.Screen();
    if (!screen) {
        state.SkipWithError("no hiscore screen (assets beside the program?)");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds() / 1000.0;
        screen->UpdateText();
        samples.push_back(ThreadCpuMicroseconds() / 1000.0 - start);
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples.empty() ? 0.0 : samples[samples.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["over_budget"] = median > 2.0 ? 1 : 0;
    int rows = 0;
    for (int row = 1; row <= CHiscore::kRows; ++row) {
        const TWindow* name = screen->FindChild(TString::Format("name%d", row));
        rows += name && name->IsVisible() ? 1 : 0;
    }
    state.counters["rows_shown"] = rows;
}
BENCHMARK(HiscoreUpdateText)->Unit(benchmark::kMicrosecond);

}  // namespace

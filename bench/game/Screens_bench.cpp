// The screens between shop days on a device that discards draws, main-thread CPU time:
// - the results' tally: the worst single step of a whole count (the steps that lay out and render
//   the headline and the lines' texts into textures), budget 2 ms;
// - the upgrade screen's Populate over the shipped catalogue and first shop, budget 2 ms.
// Figures taken on a loaded machine are rough.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/engine/DiscardingGpuDevice.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CUpgradeState.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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
    double worst = 0.0;
    for (auto _ : state) {
        CResultsState screen;
        while (!screen.IsTallyFinished()) {
            const double start = ThreadCpuMs();
            screen.Update();
            worst = std::max(worst, ThreadCpuMs() - start);
        }
    }
    state.counters["worst_step_ms"] = worst;
}
BENCHMARK(TallyWorstStep)->Unit(benchmark::kMillisecond)->Iterations(20);

void UpgradePopulate(benchmark::State& state) {
    ScreenWorld world;
    CUpgradeState screen;
    for (auto _ : state) screen.Populate();
}
BENCHMARK(UpgradePopulate)->Unit(benchmark::kMicrosecond);

}  // namespace

// The screens in front of play, on the shipped content and the OpenGL display, timed in thread CPU
// time (the machine may be shared; llvmpipe rasterises on threads of its own, left out here):
//   credits: one frame of the shipped credits scrolling: budget 0.3 ms;
//   typing: one character typed into the name dialog's field, and taken back: budget 1 ms each;
//   intro over the floor: one whole frame of the intro over the paused first day of the first
//     shop, its customers on the floor: budget 2 ms.
// "over_budget" is 1 when the median misses the budget.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/BenchDisplay.h"
#include "engine/CBaseGame.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/app/GameWindowTypes.h"
#include "game/shell/CCredits.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/PlayStateParams.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/TemporaryFolder.h"

namespace {

double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The game's window types, strings, settings and base game over the shipped assets.
class FrontStage {
public:
    FrontStage() {
        const std::string program = os::ProgramPath();
        if (chdir(program.substr(0, program.rfind('/')).c_str()) != 0 || !display_.IsOpen()) return;
        BuildNameIndex();
        SetSpecialFolders(scratch_.File("user").c_str(), scratch_.File("common").c_str(), "");
        TSettingsMap::Set("encryptionkey", "Qm7tZp2LxW9c");
        TAssetManager::SetInstance(&assets_);
        strings_.Load("strings.xml");
        manager_ = std::make_unique<TWindowManager>(std::make_unique<BenchWindowHost>(&tasks_));
        manager_->MakeRootScreen(kBenchWidth, kBenchHeight);
        script_ = new TWindowScript(strings_);
        manager_->SetScript(script_);
        RegisterGameWindowTypes(*manager_);
        CGameSettings::Create(script_);
        CGameSettings::GetInstance()->CreateNewUser("Bench");
        game_ = std::make_unique<Velox::CBaseGame>(script_->GetState());
        ready_ = true;
    }
    ~FrontStage() {
        if (!ready_) return;
        manager_.reset();
        tasks_.DeleteAllTasks();
        game_.reset();
        CGameSettings::Destroy();
        TAssetManager::SetInstance(nullptr);
    }
    bool Ready() const { return ready_; }
    TWindowManager& Windows() { return *manager_; }
    void Tick() {
        TPlatformEvent tick;
        tick.type = kEventTick;
        manager_->HandleEvent(tick);
    }
    // Opens a dialog script in a modal window of its own.
    TWindow* OpenDialog(const char* script) {
        manager_->DoLuaString(manager_->GetScreen(), TString::Format("PushModal('%s'); ReadFile('%s')", script, script));
        Tick();
        return manager_->GetTopModal();
    }
    // One whole frame of the window tree, as the window manager draws it.
    void Frame() {
        manager_->Invalidate();
        manager_->Draw();
    }

    os::FakeClock clock{1000};

private:
    os::TemporaryFolder scratch_;
    BenchDisplay display_;
    TAssetManager assets_;
    TStringTable strings_;
    TTaskList tasks_;
    std::unique_ptr<TWindowManager> manager_;
    TWindowScript* script_ = nullptr;
    std::unique_ptr<Velox::CBaseGame> game_;
    bool ready_ = false;
};

void Report(benchmark::State& state, const std::vector<double>& samples, double budget) {
    const double median = Median(samples);
    state.counters["median_us"] = median;
    state.counters["over_budget"] = median > budget ? 1 : 0;
}

void CreditsFrame(benchmark::State& state) {
    FrontStage stage;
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
        const double start = ThreadMicroseconds();
        credits->DrawAt(elapsed, nullptr);
        samples.push_back(ThreadMicroseconds() - start);
        renderer->End2d();
        renderer->EndDraw(false);
    }
    Report(state, samples, 300.0);
}

void TypedCharacter(benchmark::State& state) {
    FrontStage stage;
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
        const double start = ThreadMicroseconds();
        stage.Windows().HandleEvent(typed);
        samples.push_back(ThreadMicroseconds() - start);
    }
    Report(state, samples, 1000.0);
}

void IntroOverTheFloor(benchmark::State& state) {
    FrontStage stage;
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
        const double start = ThreadMicroseconds();
        stage.Frame();
        samples.push_back(ThreadMicroseconds() - start);
    }
    state.counters["floor_objects"] = double(play->objects->GetCount());
    state.counters["text_spans"] = double(drawer->GetSpansEmitted() - spans) / double(samples.size());
    Report(state, samples, 2000.0);
}

BENCHMARK(CreditsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypedCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntroOverTheFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

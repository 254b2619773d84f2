// Opening a screen from a script: a modal window with 100 buttons of three pictures each and 100
// pictures, made through the UI script and its library, with the textures already loaded (as a
// screen opened a second time finds them). The target is under 10 ms in Release; the machine is
// shared, so read the CPU time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/BenchDisplay.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"

namespace {

constexpr int kButtons = 100;
constexpr int kPictures = 100;

// The screen's script: a grid of buttons, then a grid of pictures.
std::string ScreenScript() {
    std::string text = "gScreen = PushModal('bench'); MakeDialog{ name = 'bench',\n";
    for (int i = 0; i < kButtons; ++i) {
        text += "Button{ name = 'b" + std::to_string(i) + "', x = " + std::to_string((i % 10) * 80) +
                ", y = " + std::to_string((i / 10) * 30) +
                ", scale = 0.375, graphics = { 'ui/button_normal', 'ui/button_pressed', 'ui/button_hover' } },\n";
    }
    for (int i = 0; i < kPictures; ++i) {
        text += "Bitmap{ name = 'p" + std::to_string(i) + "', image = 'ui/slider_thumb', x = " +
                std::to_string((i % 20) * 40) + ", y = " + std::to_string(300 + (i / 20) * 40) + " },\n";
    }
    return text + "}";
}

class Stage {
public:
    Stage() {
        // The build links the project's assets beside the program.
        const std::string program = os::ProgramPath();
        if (chdir(program.substr(0, program.rfind('/')).c_str()) != 0 || !display_.IsOpen()) return;
        BuildNameIndex();
        TAssetManager::SetInstance(&assets_);
        for (const char* name : {"ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/slider_thumb"})
            if (auto texture = TTexture::Get(name, 0)) textures_.push_back(texture);
        manager_ = std::make_unique<TWindowManager>(std::make_unique<BenchWindowHost>(&tasks_));
        manager_->MakeRootScreen(kBenchWidth, kBenchHeight);
        script_ = new TWindowScript(strings_);
        manager_->SetScript(script_);
    }
    ~Stage() {
        manager_.reset();
        tasks_.DeleteAllTasks();
        textures_.clear();
        TAssetManager::SetInstance(nullptr);
    }
    bool Ready() const { return manager_ && textures_.size() == 4; }
    void Open(const TString& script) { manager_->DoLuaString(manager_->GetScreen(), script); }
    // Closes the screen and deletes its windows.
    void Close() {
        manager_->DoLuaString(manager_->GetScreen(), "DoPopModal(gScreen)");
        TPlatformEvent tick;
        tick.type = kEventTick;
        manager_->HandleEvent(tick);
    }
    int CountWindows() const {
        TWindow* top = manager_->GetTopModal();
        return top ? int(top->GetChildren().size()) : 0;
    }

private:
    os::FakeClock clock_{1000};
    BenchDisplay display_;
    TAssetManager assets_;
    TStringTable strings_;
    TTaskList tasks_;
    std::vector<std::shared_ptr<TTexture>> textures_;
    std::unique_ptr<TWindowManager> manager_;
    TWindowScript* script_ = nullptr;
};

void OpenScreenFromScript(benchmark::State& state) {
    Stage stage;
    if (!stage.Ready()) {
        state.SkipWithError("no display or no pictures");
        return;
    }
    const TString script = ScreenScript().c_str();
    int windows = 0;
    for (auto _ : state) {
        stage.Open(script);
        state.PauseTiming();
        windows = stage.CountWindows();
        stage.Close();
        state.ResumeTiming();
    }
    state.counters["windows"] = windows;
}

BENCHMARK(OpenScreenFromScript)->Unit(benchmark::kMillisecond);

}  // namespace

// The game's screens over the shipped assets (linked beside the program), for the benchmarks that
// open them: an 800 x 600 display on the OpenGL device in a hidden window, or on a device that
// discards draws; the game's window types, strings, settings with one player, and the base game
// (which loads the sound table), on a fake clock. With the application platform the screens' steps
// and animations run on its task list, as in the game.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "bench/engine/BenchPlatform.h"
#include "bench/engine/DiscardingDisplay.h"
#include "bench/ui/BenchDisplay.h"
#include "engine/CBaseGame.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/app/GameWindowTypes.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/PlayStateParams.h"
#include "platform/os/Clock.h"
#include "platform/os/TemporaryFolder.h"

class GameStage {
public:
    enum class Device { kOpenGl, kDiscarding };

    explicit GameStage(Device device = Device::kOpenGl, bool withPlatform = false) {
        const std::string folder = BenchProgramFolder();
        if (withPlatform) platform_ = std::make_unique<BenchPlatform>(folder);
        if (chdir(folder.c_str()) != 0) return;
        if (device == Device::kOpenGl) {
            openGl_ = std::make_unique<BenchDisplay>();
            if (!openGl_->IsOpen()) return;
        } else {
            discarding_ = std::make_unique<DiscardingDisplay>();
        }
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
    ~GameStage() {
        if (!ready_) return;
        manager_.reset();
        tasks_.DeleteAllTasks();
        game_.reset();
        CGameSettings::Destroy();
        TAssetManager::SetInstance(nullptr);
    }
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    bool Ready() const { return ready_; }
    TWindowManager& Windows() { return *manager_; }
    TAssetManager& Assets() { return assets_; }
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
    // Opens a story day as the map launches it; the play screen, or null.
    CPlayState* OpenDay(int shopIndex, int levelIndex) {
        CGameSettings::GetInstance()->SetCurrentGameMode(CGameSettings::kStoryMode);
        PlayStateParams day;
        day.shopIndex = shopIndex;
        day.levelIndex = levelIndex;
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, day);
        return CPlayState::GetInstance();
    }
    // One 16 ms step of the screens: with the platform, its due tasks (steps, animations) run.
    void Step() {
        clock.Advance(16);
        if (platform_) platform_->RunTasks();
    }
    // One whole frame of the window tree, as the window manager draws it.
    void Frame() {
        manager_->Invalidate();
        manager_->Draw();
    }

    os::FakeClock clock{1000};

private:
    std::unique_ptr<BenchPlatform> platform_;
    os::TemporaryFolder scratch_;
    std::unique_ptr<BenchDisplay> openGl_;
    std::unique_ptr<DiscardingDisplay> discarding_;
    TAssetManager assets_;
    TStringTable strings_;
    TTaskList tasks_;
    std::unique_ptr<TWindowManager> manager_;
    TWindowScript* script_ = nullptr;
    std::unique_ptr<Velox::CBaseGame> game_;
    bool ready_ = false;
};

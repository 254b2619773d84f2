// A running platform over a scratch game folder, with the scripted display device: its window
// manager, root screen of 800 x 600 and UI script are the platform's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "framework/ui/TWindowScript.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/KeepWorkingFolder.h"
#include "tests/framework/ui/WindowTestSupport.h"

class PlatformUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        // Points the XDG data home at the scratch folder, overwriting any value, so the platform's
        // user data lands in a folder that goes with the test.
        setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    }
    void TearDown() override {
        // The platform is null when Start was never called or an ASSERT stopped it; shutdown comes
        // before the renderer it may still use is destroyed.
        if (platform) platform->Shutdown();
        TRenderer::DestroyInstance();
        TSettingsMap::Clear();
    }
    // Writes the files (paths below the game folder), starts the platform and opens the display.
    void Start(const std::map<std::string, std::string>& files) {
        // The assets folder is made even when no file lies in it.
        std::filesystem::create_directories(game.Path() + "/assets");
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = game.Path() + "/" + name;
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream is written in binary, so bytes pass unchanged, and it closes at
            // the end of the statement, so every file is complete before the platform starts.
            std::ofstream(path, std::ios::binary) << bytes;
        }
        // The game folder goes in as a quoted -wd= argument.
        auto application = TPlatformImpl::Create(("-wd=\"" + game.Path() + "\"").c_str(), true,
                                                 VersionBlock{"Shop Test", "shoptest", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        auto d = std::make_unique<FakeGpuDevice>();
        // Kept as a raw pointer before ownership moves into the renderer, so tests can read the
        // device's calls.
        device = d.get();
        // The renderer must exist before SetDisplay, which opens the display through it.
        TRenderer::CreateInstance(std::move(d), std::make_unique<FakeDisplayHost>());
        platform->SetDisplay(800, 600, false);
        manager = platform->GetWindowManager();
        ASSERT_NE(manager, nullptr);
        root = manager->GetScreen();
        ASSERT_NE(root, nullptr);
    }
    // Runs the code with the root screen as its window and returns the result as a string.
    std::string Lua(const std::string& code) { return manager->DoLuaString(root, code.c_str()).CStr(); }

    LogCapture log;
    const KeepWorkingFolder keepWorkingFolder;
    os::TemporaryFolder scratch, game;
    std::unique_ptr<TPlatform> platform;
    // Not owned: the renderer instance owns the device.
    FakeGpuDevice* device = nullptr;
    TWindowManager* manager = nullptr;
    TWindow* root = nullptr;
};

// Scratch worlds for the shell's tests: a temporary user folder with a readable debug log, the
// cipher key the preferences need, and, for what reaches the display, a platform object over a
// display that records what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/core/DisplayLayer.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "framework/graphics/TRenderer.h"
#include "game/shell/CGameSettings.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

inline void PrintTo(const TString& text, std::ostream* out) { *out << '"' << text.CStr() << '"'; }

inline constexpr char kTestKeyText[] = "Sh3llT3stKey";

// A display that is windowed until asked otherwise, and may refuse to switch.
class RecordingDisplay : public DisplayLayer {
public:
    bool IsDeviceValid() override { return true; }
    void Restore() override {}
    void ResetWorkingCount() override {}
    bool IsFullScreen() override { return fullScreen; }
    bool SetFullScreen(bool on) override {
        if (refuseSwitch) return false;
        fullScreen = on;
        return true;
    }
    void SetDisplay(int width, int height, bool on, bool) override {
        opened.push_back(std::to_string(width) + "x" + std::to_string(height) + (on ? " full screen" : " windowed"));
        fullScreen = on;
    }
    void SetUpVectorDrawer() override {}
    void CalibratePixelOffset() override {}
    void ClipToGameArea(int, int) override {}
    void SetVSync(bool) override {}
    bool IsFlipDone() override { return true; }
    void UpdateDesktopMode() override {}
    void OutOfVideoMemory() override {}
    void ToggleFps() override {}
    void GetCursorPos(int32_t wx, int32_t wy, int32_t& x, int32_t& y) override { x = wx, y = wy; }
    void MouseMoved(int32_t, int32_t) override {}
    bool RedrawCursor() override { return true; }
    void EraseCursor() override {}
    void ApplyHardwareCursor() override {}
    void UseHardwareCursor(bool) override {}
    bool SetCursorImage(std::shared_ptr<TTexture>, int, int, uint8_t) override { return true; }
    std::shared_ptr<TTexture> LoadBuiltInCursor() override { return nullptr; }

    bool fullScreen = false;
    bool refuseSwitch = false;
    std::vector<std::string> opened;
};

// Profiles in a scratch user folder; the settings object is destroyed after each test.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kTestKeyText);
        BuildNameIndex();
    }
    ~ProfileTest() override {
        CGameSettings::Destroy();
        TSettingsMap::Clear();
    }

    // A new settings object, as the next start of the game makes it.
    static CGameSettings& Restart(TScript* script = nullptr) {
        CGameSettings::Create(script);
        return *CGameSettings::GetInstance();
    }
    // A preference as it is stored now (read from the file by a fresh store).
    static TString Stored(const char* key, int user) {
        TPrefs prefs(false);
        TString value;
        prefs.GetString(value, key, "<none>", user);
        return value;
    }

    // Forgets every player: the next start finds no preferences.
    void Wipe() {
        CGameSettings::Destroy();
        std::filesystem::remove(files.Path("user/prefs.dat"));
    }

    std::string Log() const { return files.Log(); }

    ScratchFileSystem files;
};

// A platform object over a recording display, started in the scratch folder; the user's folders
// follow the platform's own rules below a scratch data folder. The window manager the platform
// makes draws through a renderer on a scripted device.
class PlatformRig {
public:
    explicit PlatformRig(const ScratchFileSystem& files) {
        TRenderer::CreateInstance(std::make_unique<FakeGpuDevice>(), std::make_unique<FakeDisplayHost>());
        setenv("XDG_DATA_HOME", files.Path("xdg").c_str(), 1);
        files.Write("run/assets/settings.xml", std::string("<settings><encryptionkey>") + kTestKeyText +
                                                   "</encryptionkey></settings>");
        const TString line = ("-wd=\"" + files.Path("run") + "\"").c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"Shell Test", "shelltest", {1, 2, 3, 4}});
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        platform->SetDisplayLayer(&display);
    }
    ~PlatformRig() {
        platform->SetDisplayLayer(nullptr);
        platform->Shutdown();
        TRenderer::DestroyInstance();
        unsetenv("XDG_DATA_HOME");
    }
    PlatformRig(const PlatformRig&) = delete;
    PlatformRig& operator=(const PlatformRig&) = delete;

    RecordingDisplay display;
    std::unique_ptr<TPlatform> platform;
};

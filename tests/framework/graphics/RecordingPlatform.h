// A platform object for tests of code that reaches the display through the platform: the display
// layer records what it is asked (modes opened, cursor images shown) and the renderer draws on
// the scripted device, so textures can be made.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/DisplayLayer.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/graphics/TRenderer.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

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
    bool SetCursorImage(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) override {
        cursors.push_back({image.get(), hotX, hotY, flags});
        return true;
    }
    std::shared_ptr<TTexture> LoadBuiltInCursor() override { return nullptr; }

    // A cursor image shown; the test keeps the textures it compares alive.
    struct Cursor {
        const TTexture* image;
        int hotX, hotY;
        uint8_t flags;
        bool operator==(const Cursor&) const = default;
    };

    bool fullScreen = false;
    bool refuseSwitch = false;
    std::vector<std::string> opened;
    std::vector<Cursor> cursors;
};

// A platform object over a recording display, started in the scratch folder; the user's folders
// follow the platform's own rules below a scratch data folder. The window manager the platform
// makes draws through a renderer on a scripted device. The settings file holds settingsXml.
class PlatformRig {
public:
    explicit PlatformRig(const ScratchFileSystem& files, const std::string& settingsXml = "<settings/>") {
        TRenderer::CreateInstance(std::make_unique<FakeGpuDevice>(), std::make_unique<FakeDisplayHost>());
        setenv("XDG_DATA_HOME", files.Path("xdg").c_str(), 1);
        files.Write("run/assets/settings.xml", settingsXml);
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

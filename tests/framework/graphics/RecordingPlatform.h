// A platform object for tests of code that reaches the display through the platform: the display
// layer records what it is asked (modes opened, cursor images shown) and the renderer works on
// the scripted device, so textures can be made.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/graphics/TRenderer.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/core/RecordingDisplay.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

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

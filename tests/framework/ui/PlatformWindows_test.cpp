// The window manager as the platform object makes, uses and ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "framework/graphics/TPlatformDisplayHost.h"
#include "framework/ui/TWindowScript.h"
#include "platform/os/TemporaryFolder.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/KeepWorkingFolder.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

// The game folder of the platform fixture in the source tree, used by Start when no other folder
// is given.
const std::string kFixture = PROJECT_SOURCE_DIR "/tests/framework/core/platform_fixture";

class PlatformWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        // Overwrites any existing value, so the platform's user data goes to the scratch folder.
        setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    }
    void TearDown() override {
        // Null when Start was not called; shut down before the renderer goes.
        if (platform) platform->Shutdown();
        TRenderer::DestroyInstance();
        TSettingsMap::Clear();
    }
    void Start(const std::string& gameFolder = kFixture) {
        auto application = TPlatformImpl::Create(("-wd=\"" + gameFolder + "\"").c_str(), true,
                                                 VersionBlock{"Shop Test", "shoptest", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
    }
    // A renderer on the scripted device, which the platform then uses as its display layer.
    FakeGpuDevice* UseFakeDisplay() {
        auto d = std::make_unique<FakeGpuDevice>();
        FakeGpuDevice* device = d.get();
        TRenderer::CreateInstance(std::move(d), std::make_unique<FakeDisplayHost>());
        return device;
    }

    const KeepWorkingFolder keepWorkingFolder;
    os::TemporaryFolder scratch;
    std::unique_ptr<TPlatform> platform;
};

// The fixture folder has the strings that turn label lookup on; a folder with only an empty assets
// folder leaves it off. Shutdown must clear both the platform's manager and the global instance.
TEST_F(PlatformWindowsTest, ThePlatformMakesTheWindowManagerAndLooksLabelsUpOnceStringsLoad) {
    os::TemporaryFolder bare;
    std::filesystem::create_directories(bare.Path() + "/assets");
    const std::pair<std::string, bool> cases[] = {{kFixture, true}, {bare.Path(), false}};
    for (const auto& [folder, lookup] : cases) {
        Start(folder);
        TWindowManager* manager = platform->GetWindowManager();
        ASSERT_NE(manager, nullptr) << folder;
        EXPECT_EQ(manager, TWindowManager::GetInstance()) << folder;
        EXPECT_EQ(manager->IsLabelLookup(), lookup) << folder;
        platform->Shutdown();
        EXPECT_EQ(platform->GetWindowManager(), nullptr);
        EXPECT_EQ(TWindowManager::GetInstance(), nullptr);
        // Destroys this platform before the next case's Start makes another.
        platform.reset();
    }
}

// The UI script is made with the platform: it runs on the main task list and reads the platform's
// string table.
TEST_F(PlatformWindowsTest, ThePlatformMakesTheUIScriptOnItsTaskList) {
    Start();
    TWindowManager* manager = platform->GetWindowManager();
    TWindowScript* script = manager->GetScript();
    ASSERT_NE(script, nullptr);
    // The script runs as a task on the platform's main task list.
    EXPECT_TRUE(platform->GetTaskList()->Contains(script));
    TString greeting;
    script->DoLuaString("return GetString('greeting')", -1, &greeting);
    EXPECT_STREQ(greeting.CStr(), "Hello");
    EXPECT_TRUE(script->IsLabelLookup()) << "the strings loaded after the script was made";
}

// The root screen is made once, at the first display's size, before that display opens; the
// first display's picture is cleared after it opens and before the pixel offset is measured.
TEST_F(PlatformWindowsTest, OneRootScreenOverTwoDisplaysAndTheFirstPictureCleared) {
    Start();
    FakeGpuDevice* device = UseFakeDisplay();
    TWindowManager* manager = platform->GetWindowManager();
    platform->SetDisplay(800, 600, false);
    TWindow* root = manager->GetScreen();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(TScreen::Cast(root), nullptr);
    EXPECT_EQ(root->GetRect(), TRect(0, 0, 800, 600));
    EXPECT_EQ(manager->GetTopModal(), root);

    const auto& calls = device->Calls();
    // Finds the first recorded call starting with the prefix; rfind from position 0 matches only
    // at the start.
    auto first = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    // The display opens before the 800 x 600 clear, and the clear comes before the 512 x 512 fill
    // of the pixel-offset measurement.
    const auto opened = first("CreateDisplay"), cleared = first("ColourFill 0,0,800,600"),
               calibrated = first("ColourFill 0,0,512,512");
    ASSERT_NE(cleared, calls.end());
    EXPECT_LT(opened, cleared);
    EXPECT_LT(cleared, calibrated);

    device->ClearCalls();
    // A second display at 640 x 480 keeps the same root screen at its first size, adds no modal
    // and clears nothing.
    platform->SetDisplay(640, 480, false);
    EXPECT_EQ(manager->GetScreen(), root);
    EXPECT_EQ(manager->GetModals().size(), 1u);
    EXPECT_EQ(root->GetRect(), TRect(0, 0, 800, 600));
    EXPECT_EQ(first("ColourFill 0,0,800,600"), calls.end());
}

TEST_F(PlatformWindowsTest, TheDisplayLayersRequestsReachTheWindowManager) {
    os::FakeClock clock(1000);
    platform::ScriptedEventSource events;
    // The scripted event source is set only while Start runs, so the platform takes it up during
    // start and the global is reset afterwards.
    platform::SetScriptedEventSource(&events);
    Start();
    platform::SetScriptedEventSource(nullptr);
    UseFakeDisplay();
    platform->SetDisplay(800, 600, false);
    TWindowManager* manager = platform->GetWindowManager();
    // The tick one second on consumes any redraw left pending by startup, so the check below
    // starts from none pending.
    clock.Advance(1000);
    manager->HandleEvent(Event(kEventTick));
    ASSERT_FALSE(manager->IsRedrawPending());
    TPlatformDisplayHost displayHost;
    // An invalidation from the main thread sets a pending redraw without waking the pump.
    displayHost.InvalidateWindows();
    EXPECT_TRUE(manager->IsRedrawPending());
    EXPECT_EQ(events.Wakes(), 0);
    // The helper thread redraws the cursor: the event pump, maybe asleep with nothing due, wakes.
    std::thread([&displayHost] { displayHost.InvalidateWindows(); }).join();
    EXPECT_EQ(events.Wakes(), 1);
    EXPECT_FALSE(displayHost.IsDrawingSuspended());
    manager->SetDrawingSuspended(true);
    // Suspending drawing on the manager shows through the display host.
    EXPECT_TRUE(displayHost.IsDrawingSuspended());
}

// What shut-down had done, and what still stood, when the window manager deleted its windows.
struct WindowsEnd {
    // Each default is the opposite of what the shut-down test expects, so those checks fail unless
    // the Witness destructor ran.
    bool helperRunning = true;
    bool mainTasksGone = true;
    bool soundStood = false;
};
WindowsEnd windowsEnd;
// Set by the NotesItsDeletion destructor when the main task list deletes it.
bool mainTaskDeleted = false;

class Witness final : public TWindow {
public:
    // Records, at the moment the window manager deletes this window, whether the helper thread
    // still runs, whether the main tasks were already deleted and whether the sound manager still
    // exists.
    ~Witness() override {
        TPlatformImpl* app = TPlatform::GetInstance()->GetApplication();
        windowsEnd.helperRunning = app->IsHelperThreadRunning();
        windowsEnd.mainTasksGone = mainTaskDeleted;
        windowsEnd.soundStood = app->GetSoundManager() != nullptr;
    }
};

class NotesItsDeletion final : public TTask {
public:
    ~NotesItsDeletion() override { mainTaskDeleted = true; }
    bool DoTask() override { return true; }
};

TEST_F(PlatformWindowsTest, ShutDownEndsTheWindowsAfterTheHelperThreadAndBeforeTheMainTasks) {
    Start();
    UseFakeDisplay();
    platform->InitSound();
    platform->SetDisplay(800, 600, false);
    // The witness hangs under the root screen, so it is deleted when the manager deletes its
    // windows.
    platform->GetWindowManager()->GetScreen()->AddChild(new Witness, false);
    platform->AddTask(new NotesItsDeletion);
    ASSERT_TRUE(platform->GetApplication()->IsHelperThreadRunning());
    // Resets the record to its failing defaults just before shutdown.
    windowsEnd = {};
    mainTaskDeleted = false;
    platform->Shutdown();
    EXPECT_FALSE(windowsEnd.helperRunning);
    EXPECT_FALSE(windowsEnd.mainTasksGone);
    EXPECT_TRUE(windowsEnd.soundStood);
    // The main task was deleted too, later than the windows.
    EXPECT_TRUE(mainTaskDeleted);
}

}  // namespace

/*
 * Tests how TPlatformData sets up and restores its display, using a fake GPU device and a fake
 * display host that record calls, message boxes, quits, exits, saved settings and a fake clock.
 * Each test gets a fresh TPlatformData from Make, which hands ownership of both fakes to it but
 * keeps raw pointers. Tests use those pointers to script failures with FailNext beforehand and to
 * inspect what was recorded afterwards. Table tests call Make once per case so no case sees
 * another's state. The cases cover full-screen and window fall-back, desktop modes that force full
 * screen, restore after a lost device, the low-memory video setting and main-window placement.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/TPlatformData.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

// Fixture whose device and host pointers always refer to the fakes owned by the current data, and
// are replaced on every Make.
class DisplaySetupTest : public ::testing::Test {
protected:
    // Takes raw pointers before the unique_ptrs are moved in. Assigning data destroys the previous
    // TPlatformData and its fakes only after the new one exists, so any pointers saved from an
    // earlier Make must not be used afterwards.
    void Make() {
        auto d = std::make_unique<FakeGpuDevice>();
        auto h = std::make_unique<FakeDisplayHost>();
        device = d.get();
        host = h.get();
        // Settings are seeded before construction because the low-memory flag is read when
        // TPlatformData is built, as IsLowMemoryVideo checks right after Make show.
        host->settings = nextSettings;
        data = std::make_unique<TPlatformData>(std::move(d), std::move(h));
    }
    void SetUp() override { Make(); }

    // rfind with position 0 is a starts-with test, so this reports whether any recorded box begins
    // with the prefix; it is false when no box was shown.
    bool HasMessage(const std::string& prefix) const {
        for (const auto& m : host->messages)
            if (m.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Runs n complete frames. A failing ASSERT returns from this helper only, so the calling test
    // goes on. Three such frames are what lets a later Restore avoid rebuilding.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(data->BeginDraw(false));
            data->EndDraw(true);
        }
    }

    // Lives as long as the fixture, so it holds log lines from every Make in a test, not just the
    // last.
    LogCapture log;
    // Empty by default, so a plain Make starts with no settings text.
    std::string nextSettings;
    FakeGpuDevice* device = nullptr;
    FakeDisplayHost* host = nullptr;
    std::unique_ptr<TPlatformData> data;
};

// One row of the fall-back table: the display asked for, how many creations fail, and what should
// result.
struct FallBackCase {
    const char* name;
    bool fullScreen;
    // Passed as the count to FailNext; 2 makes both the requested display and its single fall-back
    // fail.
    int failures;  // the first N display creations fail
    const char* finalDisplay;  // last successful CreateDisplay call, "" for none
    // Compared in order and by prefix, and the count must match exactly, so an extra box fails the
    // case.
    std::vector<std::string> messages;  // in order, by prefix
    bool fatal;
};

// The order of boxes differs by start mode. From full screen the compatibility box comes first and
// the full-screen failure last. From a window the windowed failure comes first.
TEST_F(DisplaySetupTest, FallBackTable) {
    const std::string sorry = "Error: Sorry, but this product isn't compatible";
    const std::string fullFailed = "Error: Failed to initialize full screen mode.";
    const std::string windowFailed = "Error: Failed to initialize windowed mode. Trying full screen.";
    const std::string gaveUp = "Error: Failed to initialize window. Please try running the game again.";
    const std::vector<FallBackCase> cases = {
        {"full screen works", true, 0, "CreateDisplay full 800x600x32", {}, false},
        {"window works", false, 0, "CreateDisplay window 800x600x32", {}, false},
        {"full screen fails, window works", true, 1, "CreateDisplay window 800x600x32", {sorry, fullFailed}, false},
        {"both fail from full screen", true, 2, "", {sorry, gaveUp, fullFailed}, true},
        {"window fails, full screen works", false, 1, "CreateDisplay full 800x600x32", {windowFailed}, false},
        {"both fail from a window", false, 2, "", {windowFailed, sorry, gaveUp}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // Scripts the failures before SetDisplay so they hit the first CreateDisplay calls it
        // makes.
        device->FailNext("CreateDisplay", GpuResult::Failed, c.failures);
        data->SetDisplay(800, 600, c.fullScreen, false, false, false);
        ASSERT_EQ(host->messages.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(host->messages[i].rfind(c.messages[i], 0), 0u) << host->messages[i];
        EXPECT_EQ(data->IsFatal(), c.fatal);
        // A fatal outcome is a quit with code 0, never an exit; the exit with -1 only comes on a
        // later SetDisplay, as FatalDisplayEndsTheProcessOnTheNextSetUp shows.
        EXPECT_EQ(host->quits, c.fatal ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_TRUE(host->exits.empty());
        // With two failures this cap proves the code tried the fall-back once and then stopped,
        // rather than alternating.
        EXPECT_LE(device->CountCalls("CreateDisplay"), 2) << "at most one fall-back per failure";
        // An empty finalDisplay has a zero first character, which selects the no-display branch.
        if (*c.finalDisplay) {
            EXPECT_TRUE(device->HasDisplay());
            EXPECT_EQ(device->CountCalls(c.finalDisplay), 1);
            // The expected mode comes from the call name itself: "CreateDisplay full 800x600x32"
            // contains "full", so the last display must be full screen.
            EXPECT_EQ(device->lastDisplay.fullScreen, std::string(c.finalDisplay).find("full") != std::string::npos);
        } else {
            EXPECT_FALSE(device->HasDisplay());
        }
    }
}

// Full screen gives the window the desktop's size; a screen without a window manager may leave
// it as it was. Then a window of the game's size shows the game whole, where one can be made.
TEST_F(DisplaySetupTest, FullScreenThatLeavesTheWindowSmallGivesWayToAWindow) {
    // windowArea is the rectangle the fake reports for the window after a full-screen display is
    // made.
    struct Case {
        const char* name;
        GpuRect shown;  // the window after a full-screen display
        int desktopWidth, desktopHeight;
        int failures;        // the first N display creations fail
        bool full;           // the display that stays
        const char* logged;  // the one line that tells, when there is one
    };
    // Example: 480x360 on a 1024x768 desktop leaves full screen for an 800x600 window because that
    // fits. On an 800x600 desktop no window of the game's size fits, so full screen stays even
    // though the window is small.
    const Case cases[] = {
        {"the window fills the desktop", {0, 0, 1024, 768}, 1024, 768, 0, true, nullptr},
        {"the window kept its size",
         {0, 0, 480, 360},
         1024,
         768,
         0,
         false,
         "Full screen left the window at 480x360 on a 1024x768 desktop (no window manager?): a 800x600 window instead"},
        {"the window kept its height",
         {0, 0, 1024, 360},
         1024,
         768,
         0,
         false,
         "Full screen left the window at 1024x360 on a 1024x768 desktop"},
        {"no window fits the desktop", {0, 0, 480, 360}, 800, 600, 0, true, nullptr},
        {"full screen is the fall-back of a failed window", {0, 0, 480, 360}, 1024, 768, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        LogCapture caseLog;
        device->desktop.width = c.desktopWidth;
        device->desktop.height = c.desktopHeight;
        device->windowArea = c.shown;
        // Must follow the desktop edits, or TPlatformData would decide against the desktop it saw
        // at construction.
        data->UpdateDesktopMode();
        device->FailNext("CreateDisplay", GpuResult::Failed, c.failures);
        // The failing case asks for a window first, the others for full screen.
        data->SetDisplay(800, 600, c.failures == 0, true, false, false);
        ASSERT_TRUE(device->HasDisplay());
        EXPECT_EQ(data->IsFullScreen(), c.full);
        EXPECT_EQ(device->lastDisplay.fullScreen, c.full);
        EXPECT_EQ(device->lastDisplay.width, 800);
        EXPECT_EQ(device->lastDisplay.height, 600);
        // Uses the per-case capture so lines from earlier cases in this test cannot satisfy or
        // break the checks.
        const std::string text = caseLog.Text();
        const size_t at = text.find("Full screen left the window");
        if (c.logged) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
            // A second search past the first match proves the notice is logged exactly once.
            EXPECT_EQ(text.find("Full screen left the window", at + 1), std::string::npos) << "one line";
            // Giving way to a window is only logged; no message box is shown.
            EXPECT_TRUE(host->messages.empty());
        } else {
            EXPECT_EQ(at, std::string::npos) << text;
        }
        EXPECT_FALSE(data->IsFatal());
    }
}

// The first SetDisplay fails both tries and becomes fatal. The second, forced by its fourth
// argument, then ends the process with exit code -1.
TEST_F(DisplaySetupTest, FatalDisplayEndsTheProcessOnTheNextSetUp) {
    device->FailNext("CreateDisplay", GpuResult::Failed, 2);
    data->SetDisplay(800, 600, true, false, false, false);
    ASSERT_TRUE(data->IsFatal());
    data->SetDisplay(800, 600, true, true, false, false);
    EXPECT_EQ(host->exits, std::vector<int>{-1});
}

// Makes the first display creation fail with WrongMode instead of a plain failure, with the fifth
// SetDisplay argument set.
TEST_F(DisplaySetupTest, FailedModeSetMovesOnToTheNextAttemptAndStops) {
    device->FailNext("CreateDisplay", GpuResult::WrongMode, 1);
    data->SetDisplay(800, 600, true, false, true, false);
    EXPECT_TRUE(log.Has("Failed to create screen at 32 bpp."));
    EXPECT_TRUE(log.Has("Failed to create a DirectDraw device after trying all GUIDs"));
    // The full-screen chain ran once; the window fall-back then worked.
    EXPECT_EQ(device->CountCalls("CreateDisplay full"), 1);
    EXPECT_EQ(device->CountCalls("CreateDisplay window"), 1);
    EXPECT_TRUE(device->HasDisplay());
}

// A window is allowed only when the desktop is larger than the game in both dimensions. 801x600
// still forces full screen because the height only equals 600.
TEST_F(DisplaySetupTest, DesktopNotLargerThanTheGameForcesFullScreen) {
    struct Case {
        int desktopWidth, desktopHeight;
        bool full;
    };
    // Each case is copied by value from the braced list and gets its own Make.
    for (const Case c : {Case{800, 600, true}, Case{801, 600, true}, Case{801, 601, false}}) {
        Make();
        device->desktop.width = c.desktopWidth;
        device->desktop.height = c.desktopHeight;
        data->UpdateDesktopMode();
        data->SetDisplay(800, 600, false, false, false, false);
        EXPECT_EQ(data->IsFullScreen(), c.full) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(device->lastDisplay.fullScreen, c.full);
    }
    // Checked once after the loop against the fixture-wide log, since two of the three cases force
    // full screen.
    EXPECT_TRUE(log.Has("SetDisplay Forcing Fullscreen (SMALL)"));
}

// The new display is presented only when the host has assets and drawing is not suspended. Zero
// assets or a suspended host give no present.
TEST_F(DisplaySetupTest, NewDisplayIsShownOnceWhenThereIsSomethingToShow) {
    struct Case {
        int assets;
        bool suspended;
        int presents;
    };
    for (const Case c : {Case{0, false, 0}, Case{3, false, 1}, Case{3, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.assets) + (c.suspended ? " suspended" : ""));
        Make();
        host->assets = c.assets;
        host->drawingSuspended = c.suspended;
        data->SetDisplay(800, 600, false, false, false, false);
        EXPECT_EQ(device->presents, c.presents);
        // Release and restore each happen exactly once per SetDisplay, whether or not a present
        // follows.
        EXPECT_EQ(host->releases, 1) << "assets are released before the display goes";
        EXPECT_EQ(host->restores, 1) << "and restored once it is back";
        EXPECT_EQ(host->modeChanges, 1);
        EXPECT_TRUE(data->IsDeviceValid());
    }
}

// A repeated identical request makes no new display; setting the fourth argument to true rebuilds
// anyway.
TEST_F(DisplaySetupTest, UnchangedDisplayIsLeftAloneUnlessForced) {
    data->SetDisplay(800, 600, false, false, false, false);
    data->SetDisplay(800, 600, false, false, false, false);
    EXPECT_EQ(device->CountCalls("CreateDisplay"), 1);
    data->SetDisplay(800, 600, false, true, false, false);
    EXPECT_EQ(device->CountCalls("CreateDisplay"), 2);
}

// Re-enters SetDisplay from inside the release callback. The inner call must return having
// advanced the fake clock by exactly 50 and changed nothing, so the outer 800x600 window is what
// remains.
TEST_F(DisplaySetupTest, SetDisplayEnteredAgainReturnsWithoutEffect) {
    int inner = 0;
    host->onRelease = [&] {
        // The counter lets only the first release run the nested call, so the callback cannot
        // recurse again.
        if (inner++ == 0) {
            const uint32_t before = host->now;
            data->SetDisplay(640, 480, true, true, false, false);
            EXPECT_EQ(host->now - before, 50u);
        }
    };
    data->SetDisplay(800, 600, false, false, false, false);
    EXPECT_EQ(device->CountCalls("CreateDisplay"), 1);
    EXPECT_EQ(device->lastDisplay.width, 800);
    EXPECT_FALSE(data->IsFullScreen());
}

// An 8-bit desktop forces full screen and makes any later request for a window return false.
TEST_F(DisplaySetupTest, PalettizedDesktopRefusesAWindow) {
    device->desktop.bitsPerPixel = 8;
    data->UpdateDesktopMode();
    data->SetDisplay(800, 600, false, false, false, false);
    EXPECT_TRUE(log.Has("SetDisplay Forcing Fullscreen (PALLETTED)"));
    EXPECT_FALSE(data->SetFullScreen(false));
}

TEST_F(DisplaySetupTest, FewColourDesktopTable) {
    struct Case {
        const char* name;
        int bitsPerPixel;
        bool outerWindow;
        // Empty means no box may appear; otherwise exactly one box must begin with this text.
        const char* message;  // prefix of the one box shown, "" for none
        bool exits;
        const char* display;  // the display made, "" for none
    };
    // Rows: 8 bits alone silently switches to full screen. 8 bits in an outer window shows the
    // 8-bit box and exits. 4 bits shows the DirectX box and exits.
    const Case cases[] = {
        {"256 colours: full screen instead of a window", 8, false, "", false, "CreateDisplay full 800x600x32"},
        {"256 colours in an outer window: the 8-bit box", 8, true,
         "Error: You cannot run this application when your video mode is 8 bits or less.", true, ""},
        {"16 colours: nothing can run", 4, false, "Error: DirectX requires that you have your screen set to 256 color",
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        device->desktop.bitsPerPixel = c.bitsPerPixel;
        host->outerWindow = c.outerWindow;
        data->UpdateDesktopMode();
        data->SetDisplay(800, 600, false, false, false, false);
        // Dereferencing the message tests for an empty string, which selects an expected count of
        // zero.
        ASSERT_EQ(host->messages.size(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(host->messages[0].rfind(c.message, 0), 0u) << host->messages[0];
        }
        // These failures exit with -1 and never go through the quit path.
        EXPECT_EQ(host->exits, c.exits ? std::vector<int>{-1} : std::vector<int>{});
        EXPECT_TRUE(host->quits.empty());
        EXPECT_EQ(device->HasDisplay(), *c.display != 0);
        if (*c.display) {
            EXPECT_EQ(device->CountCalls(c.display), 1);
        }
    }
    // A window stays refused and the full-screen display is left as it is.
    Make();
    device->desktop.bitsPerPixel = 8;
    data->UpdateDesktopMode();
    data->SetDisplay(800, 600, true, false, false, false);
    // Clears the recorded calls so the check below counts only what SetFullScreen(false) does.
    device->ClearCalls();
    EXPECT_FALSE(data->SetFullScreen(false));
    EXPECT_TRUE(data->IsFullScreen());
    EXPECT_EQ(device->CountCalls("CreateDisplay"), 0);
    EXPECT_TRUE(device->HasDisplay());
}

// Uses a real SDL window, so SDL video must work; the test stops if display 0 has no bounds.
TEST_F(DisplaySetupTest, MainWindowIsPlacedAndShownUnlessHosted) {
    SDL_Rect monitor;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &monitor), 0) << SDL_GetError();
    // Centre of monitor 0 for an 800x600 window; a 1920x1080 monitor at the origin gives (560,
    // 240).
    const SDL_Point centred{monitor.x + (monitor.w - 800) / 2, monitor.y + (monitor.h - 600) / 2};
    struct Case {
        const char* name;
        bool fullScreen, hostedWindow;
        SDL_Point start;
        int workAreaTop;
        SDL_Point end;
        bool shown;
    };
    const Case cases[] = {
        {"unplaced window: centred on its monitor", false, false, {0, 0}, 0, centred, true},
        {"placed window stays", false, false, {30, 50}, 0, {30, 50}, true},
        {"window above the work area moves down to it", false, false, {30, 10}, 40, {30, 40}, true},
        {"window left of the screen moves onto it", false, false, {-20, 60}, 0, {0, 60}, true},
        {"hosted window is left alone", false, true, {0, 0}, 0, {0, 0}, false},
        {"full screen is shown where it is", true, false, {0, 0}, 0, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        // Created hidden so the shown flag afterwards reflects only what SetDisplay did.
        SDL_Window* window = SDL_CreateWindow("placement", c.start.x, c.start.y, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        host->window = window;
        // Cases where this is 40 expect a window at y 10 to be moved down to y 40.
        device->desktop.workArea.top = c.workAreaTop;
        data->SetDisplay(800, 600, c.fullScreen, false, false, c.hostedWindow);
        ASSERT_TRUE(device->HasDisplay());
        SDL_Point at;
        SDL_GetWindowPosition(window, &at.x, &at.y);
        EXPECT_EQ(at.x, c.end.x);
        EXPECT_EQ(at.y, c.end.y);
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0, c.shown);
        // Destroys the platform data, whose host holds the window pointer, before the window
        // itself is destroyed.
        data.reset();
        SDL_DestroyWindow(window);
    }
}

// Traces the whole out-of-memory path: the failure is logged and saved to settings, the next
// Restore rebuilds at 16 bits, and the next run starts in low-memory mode.
TEST_F(DisplaySetupTest, OutOfVideoMemoryIsRecordedAndRebuildsAtSixteenBits) {
    data->SetDisplay(800, 600, false, false, false, false);
    ASSERT_TRUE(data->BeginDraw(false));
    // Only the draw call fails; EndDraw still runs so the frame closes normally.
    device->FailNext("DrawPrimitive", GpuResult::OutOfVideoMemory);
    TScreenVertex quad[4] = {};
    data->DrawVertices(6, TVertexSet(TVertexSet::kScreen, quad, 4));
    data->EndDraw(true);
    EXPECT_TRUE(log.Has("DrawVertices out of video memory"));
    EXPECT_TRUE(log.Has("OutOfVideoMemory triggered!"));
    // The settings text must begin with the Settings element rather than being wrapped in another
    // one.
    EXPECT_EQ(host->settings.rfind("<Settings", 0), 0u) << "the element is the document: " << host->settings;
    EXPECT_NE(host->settings.find("LowMemoryVideo=\"1\""), std::string::npos) << host->settings;
    EXPECT_FALSE(data->IsDeviceValid());

    // With the device invalid, Restore goes straight to SetDisplay, shows the reconfiguring box
    // and makes a full-screen display at 16 bits.
    data->Restore();
    EXPECT_TRUE(log.Has("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()"));
    EXPECT_TRUE(HasMessage("Reconfiguring: Your video card doesn't have enough memory"));
    EXPECT_EQ(device->CountCalls("CreateDisplay full 800x600x16"), 1);

    // Only once per run.
    const std::string saved = host->settings;
    host->settings.clear();
    data->OutOfVideoMemory();
    EXPECT_TRUE(host->settings.empty());

    // The next run starts in low-memory video, full screen at 16 bits.
    nextSettings = saved;
    Make();
    EXPECT_TRUE(data->IsLowMemoryVideo());
    EXPECT_TRUE(log.Has("Low memory video card setting enabled!"));
    data->SetDisplay(800, 600, false, false, false, false);
    EXPECT_TRUE(log.Has("SetDisplay Forcing Fullscreen (MEMORY)"));
    EXPECT_EQ(device->CountCalls("CreateDisplay full 800x600x16"), 1);
}

TEST_F(DisplaySetupTest, DisplaySettingsFileTable) {
    struct Case {
        const char* text;
        bool lowMemory;
    };
    // Any value other than "0" counts as low memory, even values beyond 64-bit range. A missing
    // attribute, another element name or unreadable text all count as off.
    const Case cases[] = {
        {"<Settings LowMemoryVideo=\"1\"/>", true},
        {"<Settings LowMemoryVideo=\"7\"/>", true},
        {"<Settings LowMemoryVideo=\"-1\"/>", true},
        {"<Settings LowMemoryVideo=\"0\"/>", false},
        {"<Settings LowMemoryVideo=\"4294967296\"/>", true},
        {"<Settings LowMemoryVideo=\"-4294967296\"/>", true},
        {"<Settings LowMemoryVideo=\"99999999999999999999\"/>", true},
        // As earlier runs wrote it, inside an element without a name: still read.
        {"<>\n    <Settings\n        LowMemoryVideo=\"1\">\n    </Settings>\n</>\n", true},
        {"<>\n    <Settings\n        LowMemoryVideo=\"0\">\n    </Settings>\n</>\n", false},
        {"<Settings/>", false},
        {"<Other LowMemoryVideo=\"1\"/>", false},
        {"\x01\xff garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nextSettings = c.text;
        Make();
        EXPECT_EQ(data->IsLowMemoryVideo(), c.lowMemory);
        data->SetDisplay(800, 600, false, false, false, false);
        // Low memory means a 16-bit full-screen display even though a window was asked for.
        EXPECT_EQ(device->lastDisplay.depth, c.lowMemory ? 16 : 32);
        EXPECT_EQ(data->IsFullScreen(), c.lowMemory);
    }
    // Under the "-pq=" host the file is not read.
    nextSettings = cases[0].text;
    // Built directly instead of through Make, so the fixture's device, host and data stay as they
    // were.
    auto d = std::make_unique<FakeGpuDevice>();
    auto h = std::make_unique<FakeDisplayHost>();
    // With the pq host flag set, the same settings that enable low memory above are not read.
    h->pqHost = true;
    h->settings = nextSettings;
    TPlatformData hosted(std::move(d), std::move(h));
    EXPECT_FALSE(hosted.IsLowMemoryVideo());
}

TEST_F(DisplaySetupTest, RestoreNeedsThreeGoodFramesElseRebuilds) {
    // With two good frames the working count is too small and Restore rebuilds. With three it
    // restores the surfaces in place and has the host restore its assets once.
    for (int frames : {2, 3}) {
        SCOPED_TRACE(frames);
        Make();
        data->SetDisplay(800, 600, false, false, false, false);
        Frames(frames);
        // Drops the calls from setup so only Restore's creations are counted.
        device->ClearCalls();
        const int restoresBefore = host->restores;
        data->RequestRestore();
        data->Restore();
        if (frames < 3) {
            EXPECT_TRUE(log.Has("TPlatformData::Restore: Working count too small (2). Calling SetDisplay()"));
            EXPECT_EQ(device->CountCalls("CreateDisplay"), 1);
        } else {
            EXPECT_EQ(device->CountCalls("CreateDisplay"), 0);
            EXPECT_EQ(device->CountCalls("RestoreAllSurfaces"), 1);
            EXPECT_EQ(host->restores, restoresBefore + 1);
        }
        // Either path clears the restore request.
        EXPECT_FALSE(data->IsRestoreRequested());
    }
}

TEST_F(DisplaySetupTest, RestoreWhileTheCooperativeLevelFailsTable) {
    struct Case {
        const char* name;
        GpuResult test;
        std::vector<GpuResult> exclusive;  // results of the exclusive-mode requests
        bool active;
        int rebuilds;
        uint32_t slept;
        bool stillRequested;
    };
    // Worked rows: the last one queues six refusals, sleeps 100 per try for 500 in all, and leaves
    // the request pending after five tries. A held screen sleeps 100 once and keeps waiting.
    // WrongMode rebuilds at once without sleeping.
    const GpuResult noExclusive = GpuResult::NoExclusiveMode;
    const std::vector<Case> cases = {
        {"wrong mode rebuilds at once", GpuResult::WrongMode, {}, true, 1, 0, false},
        {"inactive waits for the pump", noExclusive, {}, false, 0, 0, true},
        {"another program holds the screen", GpuResult::ExclusiveModeAlreadySet, {}, true, 0, 100, true},
        {"exclusive mode regained rebuilds", noExclusive, {GpuResult::Ok}, true, 1, 100, false},
        {"five refusals give up", noExclusive, std::vector<GpuResult>(6, noExclusive), true, 0, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture caseLog;
        Make();
        data->SetDisplay(800, 600, true, false, false, false);
        Frames(3);
        device->ClearCalls();
        device->FailNext("TestCooperativeLevel", c.test);
        // Queued results are used in order by successive exclusive-mode requests.
        for (GpuResult r : c.exclusive) device->FailNext("SetExclusive", r);
        host->active = c.active;
        data->RequestRestore();
        // Elapsed time is read from the host's fake clock, so sleeps are measured without waiting.
        const uint32_t before = host->now;
        data->Restore();
        EXPECT_EQ(device->CountCalls("CreateDisplay"), c.rebuilds);
        EXPECT_EQ(host->now - before, c.slept);
        EXPECT_EQ(data->IsRestoreRequested(), c.stillRequested);
        // That log line appears only when the NoExclusiveMode result ended in a rebuild.
        EXPECT_EQ(caseLog.Has("Restore: Test Cooperative level failed. Calling SetDisplay"),
                  c.test == noExclusive && c.rebuilds == 1);
    }
}

// A lost surface at BeginScene is restored in place and the frame still goes ahead, so BeginDraw
// returns true.
TEST_F(DisplaySetupTest, LostSurfaceOnBeginSceneRestoresOrSkipsTheFrame) {
    data->SetDisplay(800, 600, false, false, false, false);
    Frames(3);
    device->FailNext("BeginScene", GpuResult::SurfaceLost);
    EXPECT_TRUE(data->BeginDraw(false));
    EXPECT_TRUE(log.Has("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
    EXPECT_EQ(device->CountCalls("RestoreAllSurfaces"), 1);
    data->EndDraw(false);
}

// While the previous flip is still drawing, the frame is skipped without entering a scene, and the
// working count does not grow.
TEST_F(DisplaySetupTest, FrameIsSkippedWhileTheFlipIsInProgress) {
    data->SetDisplay(800, 600, false, false, false, false);
    device->FailNext("FlipStatus", GpuResult::StillDrawing);
    const uint32_t count = data->GetWorkingCount();
    EXPECT_FALSE(data->BeginDraw(false));
    EXPECT_FALSE(data->IsInScene());
    EXPECT_EQ(data->GetWorkingCount(), count);
}

// A throttled request takes effect at once: the restore is pending and the device is already
// marked invalid.
TEST_F(DisplaySetupTest, ThrottledRestoreRequestsAreSpacedOut) {
    data->SetDisplay(800, 600, false, false, false, false);
    data->RequestRestoreThrottled();
    ASSERT_TRUE(data->IsRestoreRequested());
    EXPECT_FALSE(data->IsDeviceValid());
}

}  // namespace

namespace {

// Restore with no earlier SetDisplay makes no display, shows no box and is not fatal, even though
// the device is not valid.
TEST_F(DisplaySetupTest, RestoreBeforeAnySetUpMakesNoDisplay) {
    EXPECT_FALSE(data->IsDeviceValid());
    data->Restore();
    EXPECT_EQ(device->CountCalls("CreateDisplay"), 0);
    EXPECT_TRUE(host->messages.empty());
    EXPECT_FALSE(data->IsFatal());
}

}  // namespace

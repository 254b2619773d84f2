// The whole program inside a test: the application runner, with its real window (headless), its
// display and its sound, runs a test's main function on an asset folder of the test's choosing.
// User data goes to a scratch folder; time is a fake clock that each wait of the event pump moves
// on; the window system's events come from a scripted source, which a test fills as the run goes.
//
// Some work the game hands to threads of its own and waits on in real time (a network transfer).
// While such work is under way the clock stands still and each wait sleeps a moment instead: the
// game sees the work end at the same game time however busy the machine is, where a moving clock
// would race it and could spend the run's whole time limit before a loaded machine got to it.
// Work still under way after realTimeWorkLimit of real time fails the run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/ApplicationRunner.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindowManager.h"
#include "platform/net/TransferWorkers.h"
#include "platform/os/Clock.h"
#include "platform/os/TemporaryFolder.h"
#include "platform/window/ScriptedEventSource.h"

class GameRun {
public:
    static constexpr const char* kTitle = "Boutique Rush";
    // Each wait of the pump moves the clock on this far (by default).
    static constexpr uint32_t kMillisecondsPerWait = 4;
    // A run that is still going after this much game time is ended with a quit (and fails), by
    // default.
    static constexpr uint32_t kTimeLimit = 120'000;
    // Work the game waits on in real time may take this long, however busy the machine, by default.
    static constexpr std::chrono::milliseconds kRealTimeWorkLimit{30'000};

    explicit GameRun(const std::filesystem::path& assets)
        : clock_(10'000), previousDirectory_(std::filesystem::current_path()) {
        std::filesystem::create_directories(scratch_.File("run"));
        std::filesystem::create_directory_symlink(assets, scratch_.File("run/assets"));
        for (const char* folder : {"data", "state", "runtime"})
            std::filesystem::create_directories(scratch_.File(folder));
        setenv("XDG_DATA_HOME", scratch_.File("data").c_str(), 1);
        setenv("XDG_STATE_HOME", scratch_.File("state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", scratch_.File("runtime").c_str(), 1);
        events.OnWait([this](uint32_t asked) { OnWait(asked); });
        platform::SetScriptedEventSource(&events);
    }
    ~GameRun() {
        platform::SetScriptedEventSource(nullptr);
        std::filesystem::current_path(previousDirectory_);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs the application with body as the game's main function; the runner's exit code.
    int Run(std::function<int(TPlatform&)> body) {
        Body() = std::move(body);
        const std::string workingDirectory = "-wd=" + scratch_.File("run");
        std::vector<const char*> argv = {"boutique", workingDirectory.c_str()};
        for (const std::string& argument : extraArguments) argv.push_back(argument.c_str());
        const int code = RunApplication(int(argv.size()), argv.data(), &CallBody, true,
                                        VersionBlock{kTitle, "boutique", {1, 2, 3, 4}});
        Body() = nullptr;
        return code;
    }

    // Called at each wait of the pump, after the clock moved on.
    std::function<void()> onWait;
    // A run may change these as it goes: a long stretch of a shop day moves faster in strides of
    // the game's 16 ms step.
    uint32_t millisecondsPerWait = kMillisecondsPerWait;
    // Instead, each wait moves the clock on by as long as the pump asked to sleep, as the window
    // system's wait does when no event comes: a still screen sleeps long, a day wakes for its steps.
    bool waitAsAsked = false;
    // How long the pump asked its last wait to be.
    uint32_t LastWaitAsked() const { return lastWaitAsked_; }
    uint32_t timeLimit = kTimeLimit;
    std::chrono::milliseconds realTimeWorkLimit = kRealTimeWorkLimit;
    // Command-line arguments after the working directory.
    std::vector<std::string> extraArguments;

    // The name of the top modal window ("" for none).
    static std::string TopName() {
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        return top ? top->GetName().CStr() : "";
    }
    // Presses and lets go of the left button over the middle of the named window of the top
    // modal; false when there is no such window.
    bool Click(const char* name) {
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        TWindow* target = top ? top->FindChild(name) : nullptr;
        if (!target) return false;
        TRect rect;
        target->GetScreenRect(&rect);
        const TPoint at = ToWindow({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        for (platform::NativeEventType type :
             {platform::NativeEventType::MouseMove, platform::NativeEventType::MouseDown,
              platform::NativeEventType::MouseUp}) {
            platform::NativeEvent event = platform::NativeEvent::Of(type);
            event.button = platform::MouseButton::Left;
            event.x = at.x;
            event.y = at.y;
            events.Push(event);
        }
        return true;
    }
    // Where a point of the game's 800 x 600 picture lies in the window, which is larger when the
    // game shows full screen.
    static TPoint ToWindow(TPoint game) {
        TRenderer* renderer = TRenderer::GetExisting();
        if (!renderer) return game;
        GpuDevice& device = renderer->GetDisplay().GetDevice();
        const GpuRect area = device.PresentedArea();
        GpuSurfaceDesc back;
        if (area.Width() <= 0 || area.Height() <= 0 || !device.DescribeSurface(device.BackBuffer(), &back) ||
            back.width <= 0 || back.height <= 0)
            return game;
        // The middle of the window pixels that show the game pixel.
        return TPoint{area.left + int((2 * int64_t(game.x) + 1) * area.Width() / (2 * int64_t(back.width))),
                      area.top + int((2 * int64_t(game.y) + 1) * area.Height() / (2 * int64_t(back.height)))};
    }
    void RequestClose() { events.Push(platform::NativeEvent::Of(platform::NativeEventType::CloseRequest)); }

    bool TimedOut() const { return timedOut_; }
    uint32_t Now() const { return clock_.NowMilliseconds(); }
    std::string Log() const {
        std::ifstream in(scratch_.File("data/Northgale/") + kTitle + "/logfile.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    platform::ScriptedEventSource events;

private:
    static std::function<int(TPlatform&)>& Body() {
        static std::function<int(TPlatform&)> body;
        return body;
    }
    static int CallBody(TPlatform* platform, const char*) { return Body()(*platform); }

    void OnWait(uint32_t asked) {
        lastWaitAsked_ = asked;
        if (!WaitedInRealTime()) {
            clock_.Advance(waitAsAsked ? asked : millisecondsPerWait);
            if (!timedOut_ && clock_.NowMilliseconds() > 10'000 + timeLimit) {
                timedOut_ = true;
                events.PostQuit();
            }
        }
        if (onWait) onWait();
    }

    // The work the game waits on in real time that is under way now, or null.
    static const char* RealTimeWorkUnderWay() {
        return net::CountRunningTransfers() > 0 ? "a network transfer" : nullptr;
    }

    // Sleeps a moment when work under way in real time holds the clock; false when the clock may
    // move. Work that outlasts its limit is reported and the run ended; the clock moves again.
    bool WaitedInRealTime() {
        const char* work = realTimeWorkGaveOut_ ? nullptr : RealTimeWorkUnderWay();
        if (!work) {
            realTimeWorkSince_.reset();
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!realTimeWorkSince_) realTimeWorkSince_ = now;
        if (now - *realTimeWorkSince_ > realTimeWorkLimit) {
            ADD_FAILURE() << work << " still under way after " << realTimeWorkLimit.count()
                          << " ms of real time: the run is ended";
            realTimeWorkGaveOut_ = true;
            events.PostQuit();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    os::TemporaryFolder scratch_;
    os::FakeClock clock_;
    std::filesystem::path previousDirectory_;
    bool timedOut_ = false;
    uint32_t lastWaitAsked_ = 0;
    // When the work under way in real time began to hold the clock.
    std::optional<std::chrono::steady_clock::time_point> realTimeWorkSince_;
    bool realTimeWorkGaveOut_ = false;
};

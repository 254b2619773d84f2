/*
 * Tests for EventPump, which turns native window events and idle time into one TPlatformEvent per
 * pass. Native events are queued in a ScriptedEventSource, and each Pass calls Pump once and
 * returns the event it filled in. FakePumpHost counts or records each host call, so a test sets
 * its fields before a pass and reads its counters after. The pump reads the fixture's `now` as its
 * clock, and every wait the source is asked for adds to `now`, so the clock shows how long the
 * pump slept. Most cases are tables, and each case runs on a fresh fixture so no focus, timing or
 * suppression state carries over.
 */
#include "framework/core/EventPump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/TAnimTask.h"
#include "framework/core/TTaskList.h"
#include "platform/host/RecordingHostTransport.h"
#include "platform/os/QuitSignals.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/framework/core/IdlePumpRig.h"

using platform::MouseButton;
using platform::NativeEvent;
using platform::NativeEventType;

namespace {

// A one-shot timed task that notes its run and is done.
class RecordingTask : public TAnimTask {
public:
    // Takes the callback by value and moves it into the member, so the lambda's captures live as
    // long as the task.
    explicit RecordingTask(std::function<void()> onRun) : onRun_(std::move(onRun)) {}
    // The false return ends the task after a single run; the task test expects exactly one
    // recorded run over two passes, which rests on this.
    bool Animate() override {
        onRun_();
        return false;
    }

private:
    std::function<void()> onRun_;
};

// Each override either returns a public field the test can set or counts or records the call, so
// the host has no behaviour of its own beyond what the fields say.
class FakePumpHost : public EventPumpHost {
public:
    bool deviceValid = true;
    bool fullScreen = false;
    bool drawingSuspended = false;
    int restores = 0;
    int workingCountResets = 0;
    int fpsToggles = 0;
    int ticksOfWork = 0;
    int invalidations = 0;
    int focusRequests = 0;
    int desktopModeReads = 0;
    // Starts at kNothingDue, which the tick test shows makes an idle pass sleep for
    // EventPump::kLongestIdleWait.
    uint32_t due = kNothingDue;
    // Each call's argument is appended in order, so a test can check the last setting and the full
    // sequence.
    std::vector<bool> soundEnabled;
    std::vector<bool> captures;

    bool IsDeviceValid() override { return deviceValid; }
    void RestoreDevice() override { ++restores; }
    void ResetWorkingCount() override { ++workingCountResets; }
    bool IsFullScreen() override { return fullScreen; }
    // Flips the flag and returns the new state; the table's Alt+Enter case expects data 1 and then
    // 0, which is this returned value.
    bool ToggleFullScreen() override { return fullScreen = !fullScreen; }
    void ToggleFps() override { ++fpsToggles; }
    // Echoes the window position unchanged, so the table's expected x and y can be the same
    // numbers that were pushed.
    void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) override {
        x = windowX;
        y = windowY;
    }
    bool IsDrawingSuspended() override { return drawingSuspended; }
    void UpdateDesktopMode() override { ++desktopModeReads; }
    void SetSoundEnabled(bool enabled) override { soundEnabled.push_back(enabled); }
    void ServiceSound() override {}
    void RunMainTasks() override { ++ticksOfWork; }
    void KeepOnTop() override {}
    uint32_t MillisecondsUntilDue() override { return due; }
    void Invalidate() override { ++invalidations; }
    void MouseMoved(int32_t, int32_t) override {}
    void MouseLeft() override {}
    void CaptureMouse(bool capture) override { captures.push_back(capture); }
    void FocusWindow() override { ++focusRequests; }
};

// Fields default to zero, so a table entry lists only its leading fields: {kEventTick} expects
// data, data2, x and y all to be 0.
struct Expected {
    uint32_t type;
    uint32_t data = 0;
    uint32_t data2 = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// One pass of the pump: the clock moves on by `advance`, these events join the queue, one pass runs.
struct Step {
    // Added to the fixture clock before the events are pushed, so a step of 399 after one of 1000
    // puts the pass at 1399.
    uint32_t advance;
    std::vector<NativeEvent> push;
    Expected expected;
};

struct PumpCase {
    std::string name;
    std::vector<Step> steps;
};

// Builds a key event; `extended` becomes the event's extendedKey flag, which the table expects to
// show up as kModExtended.
NativeEvent Key(NativeEventType type, uint32_t key, uint32_t modifiers = 0, bool extended = false) {
    NativeEvent event = NativeEvent::Of(type);
    event.key = key;
    event.modifiers = modifiers;
    event.extendedKey = extended;
    return event;
}

NativeEvent Mouse(NativeEventType type, MouseButton button, int32_t x, int32_t y, uint32_t modifiers = 0) {
    NativeEvent event = NativeEvent::Of(type);
    event.button = button;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    return event;
}

// The wheel is always reported at position (3, 4), which is why every wheel row in the table
// expects x 3 and y 4.
NativeEvent Wheel(int32_t delta, uint32_t modifiers = 0) {
    NativeEvent event = Mouse(NativeEventType::MouseWheel, MouseButton::Left, 3, 4, modifiers);
    event.wheelDelta = delta;
    return event;
}

NativeEvent Of(NativeEventType type) { return NativeEvent::Of(type); }

// Input-side modifier bits from the platform layer; the expected side uses the separate kMod*
// constants, so each row shows how one set maps onto the other.
constexpr uint32_t kShift = platform::kModifierShift;
constexpr uint32_t kControl = platform::kModifierControl;
constexpr uint32_t kAlt = platform::kModifierAlt;

// Worked example for the activation cases: FocusGained at now 1000 yields kEventNothing without a
// wait, so a click 399 ms later is seen at 1399 and swallowed, while one 401 ms later, at 1401, is
// reported. The cutoff therefore lies between the two. In the 16-bit row, 0x18000 keeps only its
// low half, 0x8000, which read as a signed 16-bit value is -32768.
std::vector<PumpCase> Cases() {
    using T = NativeEventType;
    return {
        {"two native messages then a tick",
         {{0, {Key(T::KeyDown, 'A'), Key(T::KeyUp, 'A')}, {kEventKeyDown, 'A'}},
          {0, {}, {kEventKeyUp, 'A'}},
          {0, {}, {kEventTick}}}},
        {"activation click at 399 ms is swallowed, but never its up",
         {{1000, {Of(T::FocusGained)}, {kEventNothing}},
          {399, {Mouse(T::MouseDown, MouseButton::Left, 10, 20)}, {kEventNothing}},
          {0, {Mouse(T::MouseUp, MouseButton::Left, 10, 20)}, {kEventLeftUp, 0, 0, 10, 20}},
          {0, {Mouse(T::MouseDown, MouseButton::Left, 10, 20)}, {kEventLeftDown, 0, 0, 10, 20}}}},
        {"click at 401 ms after activation goes through",
         {{1000, {Of(T::FocusGained)}, {kEventNothing}},
          {401, {Mouse(T::MouseDown, MouseButton::Left, 10, 20, kShift)}, {kEventLeftDown, 0, kModShift, 10, 20}},
          {0, {Mouse(T::MouseUp, MouseButton::Left, 11, 21)}, {kEventLeftUp, 0, 0, 11, 21}}}},
        {"Shift+Insert is a key, plain and Ctrl+Insert are not",
         {{0, {Key(T::KeyDown, 45, kShift)}, {kEventKeyDown, 45, kModShift}},
          {0, {Key(T::KeyDown, 45, kShift, true)}, {kEventKeyDown, 45, kModShift | kModExtended}},
          {0, {Key(T::KeyDown, 45, 0, true)}, {kEventNothing}},
          {0, {Key(T::KeyDown, 45, kControl | kShift)}, {kEventNothing}}}},
        {"control wins over shift on other keys",
         {{0, {Key(T::KeyDown, 'C', kControl | kShift)}, {kEventKeyDown, 'C', kModControl}},
          {0, {Key(T::KeyDown, 0x25, 0, true)}, {kEventKeyDown, 0x25, kModExtended}}}},
        {"Alt+F4 is a key, then the close request",
         {{0, {Key(T::KeyDown, 115, kAlt)}, {kEventKeyDown, 115, kModAlt}},
          {0, {}, {kEventCloseRequest}},
          {0, {}, {kEventTick}}}},
        {"Alt with control and shift",
         {{0, {Key(T::KeyDown, 'X', kAlt | kControl | kShift)}, {kEventKeyDown, 'X', kModAlt | kModControl | kModShift}}}},
        {"Alt+Enter toggles full screen both ways, Alt+F1 the frame rate",
         {{0, {Key(T::KeyDown, 13, kAlt)}, {kEventFullScreenToggled, 1}},
          {0, {Key(T::KeyDown, 13, kAlt)}, {kEventFullScreenToggled, 0}},
          {0, {Key(T::KeyDown, 112, kAlt)}, {kEventNothing}}}},
        {"wheel forward, back, and a zero delta",
         {{0, {Wheel(120, kControl)}, {kEventOtherButton, kWheelForward, kModControl, 3, 4}},
          {0, {Wheel(-240)}, {kEventOtherButton, kWheelBackward, 0, 3, 4}},
          {0, {Wheel(0)}, {kEventOtherButton, kWheelBackward, 0, 3, 4}}}},
        {"right and middle buttons, extra buttons",
         {{0, {Mouse(T::MouseDown, MouseButton::Right, 1, 2, kControl)}, {kEventOtherButton, kRightDown, kModControl, 1, 2}},
          {0, {Mouse(T::MouseUp, MouseButton::Right, 1, 2, kControl)}, {kEventOtherButton, kRightUp, 0, 1, 2}},
          {0, {Mouse(T::MouseDown, MouseButton::Middle, 1, 2, kShift)}, {kEventOtherButton, kMiddleDown, kModShift, 1, 2}},
          {0, {Mouse(T::MouseUp, MouseButton::Middle, 1, 2)}, {kEventOtherButton, kMiddleUp, 0, 1, 2}},
          {0, {Mouse(T::MouseDown, MouseButton::Extra2, 1, 2, kShift)}, {kEventOtherButton, kExtra2Down, 0, 1, 2}},
          {0, {Mouse(T::MouseUp, MouseButton::Extra2, 1, 2)}, {kEventNothing}}}},
        {"close: the request is reported and the window stays",
         {{0, {Of(T::CloseRequest)}, {kEventNothing}},
          {0, {}, {kEventCloseRequest}},
          {0, {}, {kEventTick}}}},
        {"minimise and restore",
         {{0, {Of(T::Minimized)}, {kEventNothing}},
          {0, {}, {kEventActivation, 0}},
          {0, {}, {kEventActivation, 0}},
          {0, {}, {kEventTick}},
          {0, {Of(T::Restored)}, {kEventNothing}},
          {0, {}, {kEventActivation, 1}},
          {0, {}, {kEventActivation, 1}},
          {0, {}, {kEventTick}}}},
        {"focus lost and regained",
         {{0, {Of(T::FocusLost)}, {kEventNothing}},
          {0, {}, {kEventActivation, 0}},
          {0, {}, {kEventActivation, 0}},
          {0, {Of(T::FocusGained)}, {kEventNothing}},
          {0, {}, {kEventActivation, 1}},
          {0, {}, {kEventActivation, 1}}}},
        {"mouse move, leave and hover",
         {{0, {Mouse(T::MouseMove, MouseButton::Left, 5, -6)}, {kEventMouseMove, 0, 0, 5, -6}},
          {0, {Of(T::MouseLeave)}, {kEventNothing}},
          {0, {}, {kEventMouseLeave, 0, 0, 5, -6}},
          {0, {Mouse(T::MouseHover, MouseButton::Left, 7, 8)}, {kEventHover, 0, 0, 7, 8}}}},
        {"positions travel as 16-bit values",
         {{0, {Mouse(T::MouseMove, MouseButton::Left, 0x18000, 2)}, {kEventMouseMove, 0, 0, -32768, 2}}}},
        {"characters and paint",
         {{0, {Key(T::Character, 0xE9)}, {kEventCharacter, 0xE9}},
          {0, {Of(T::Exposed)}, {kEventPaint}},
          {0, {}, {kEventPaint}},
          {0, {}, {kEventTick}}}},
        {"a display change is no event of its own",
         {{0, {Of(T::DisplayChanged)}, {kEventNothing}},
          {0, {Of(T::MovedToDisplay)}, {kEventNothing}},
          {0, {}, {kEventTick}}}},
        {"a posted quit ends the loop",
         {{0, {Of(T::Quit)}, {kEventQuit}}}},
    };
}

class PumpFixture {
public:
    // Members are built in declaration order, so `now`, the source, host and transport exist
    // before `link` and `pump` take them in this list.
    PumpFixture()
        : link(transport, Services()),
          pump(source, host, link, transport, [this] { return now; }) {
        // Every wait the pump asks of the source moves the clock on by that many milliseconds,
        // which is how tests measure sleeps through `now`.
        source.OnWait([this](uint32_t ms) { now += ms; });
        // HostWindowGoneEndsAHostedRun later sets the second flag to false and expects a hosted
        // run to quit, so both flags start true here.
        transport.SetHostWindow(true, true);
    }
    // Only tickCount is filled in, and it reads the same `now` as the pump's clock, so the link
    // and the pump always agree on the time.
    HostLink::Services Services() {
        HostLink::Services services;
        services.tickCount = [this] { return now; };
        return services;
    }
    // One call to Pump makes one pass; the event is returned by value, so each pass's result is
    // separate from the last.
    TPlatformEvent Pass() {
        TPlatformEvent event;
        pump.Pump(event);
        return event;
    }

    // Declared first so it is set to 0 before any member that reads the clock through a lambda.
    uint32_t now = 0;
    platform::ScriptedEventSource source;
    FakePumpHost host;
    platform::RecordingHostTransport transport;
    HostLink link;
    EventPump pump;
};

// A new fixture is made per case inside the loop, so activation times and pending events from one
// case cannot affect the next.
TEST(EventPump, ScriptedTable) {
    for (const PumpCase& c : Cases()) {
        PumpFixture f;
        int index = 0;
        for (const Step& step : c.steps) {
            f.now += step.advance;
            for (const NativeEvent& e : step.push) f.source.Push(e);
            TPlatformEvent got = f.Pass();
            const Expected& want = step.expected;
            // The trace names the case and the index of the step, so a failed EXPECT shows which
            // row went wrong.
            SCOPED_TRACE(c.name + ", pass " + std::to_string(index++));
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.data, want.data);
            EXPECT_EQ(got.data2, want.data2);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
        }
    }
}

// The expected wait equals `due` up to 100 ms, while both 250 and kNothingDue expect
// kLongestIdleWait; this shows the idle sleep is capped.
TEST(EventPump, TickDoesTheFrameWorkAndSleepsUntilWhatIsDue) {
    const struct {
        uint32_t due;
        uint32_t wait;
    } cases[] = {
        {0, 0},
        {1, 1},
        {3, 3},
        {16, 16},
        {100, 100},
        // A still screen sleeps no longer than this, so that what is only looked at on a pass
        // (a quit signal, another copy asking to come forward) is seen soon.
        {250, EventPump::kLongestIdleWait},
        {kNothingDue, EventPump::kLongestIdleWait},
    };
    for (const auto& c : cases) {
        PumpFixture f;
        f.host.due = c.due;
        EXPECT_EQ(f.Pass().type, kEventTick);
        EXPECT_EQ(f.host.ticksOfWork, 1);
        EXPECT_EQ(f.source.Waits(), 1);
        EXPECT_EQ(f.now, c.wait) << "due in " << c.due;
        // A queued event makes the next pass return it directly, so neither the work counter nor
        // the wait count may rise.
        f.source.Push(NativeEvent::Of(NativeEventType::KeyUp));
        f.Pass();
        EXPECT_EQ(f.host.ticksOfWork, 1) << "an event pass does no idle work";
        EXPECT_EQ(f.source.Waits(), 1) << "and does not wait";
    }
}

// With work always due now, the waits go 0, 1, 0, 1, so four passes move the clock by 2. Due in 5
// then sleeps 5 to reach 7, and due 0 right after sleeps 0, leaving the clock at 7.
TEST(EventPump, WorkThatStaysDueIsServedAMillisecondApartNotInASpin) {
    PumpFixture f;
    f.host.due = 0;
    for (int i = 0; i < 4; ++i) f.Pass();
    EXPECT_EQ(f.host.ticksOfWork, 4);
    EXPECT_EQ(f.now, 2u) << "waits of 0, 1, 0, 1 ms";
    f.host.due = 5;
    f.Pass();
    f.host.due = 0;
    f.Pass();
    EXPECT_EQ(f.now, 7u) << "after a real wait, work due now is served at once";
}

TEST(EventPump, ATaskRunsWhenItFallsDueAndTheSleepEndsThen) {
    // -1: a stopped task, which nothing brings due.
    for (int delay : {0, 1, 3, 16, 100, -1}) {
        // The rig runs on its own fake clock starting at 10000, not on PumpFixture, so the task
        // list and the pump share that clock.
        os::FakeClock clock(10'000);
        IdlePumpRig rig(clock);
        TTaskList tasks;
        // Idle work runs the task list, and the due time comes from the list itself, so the pump's
        // sleep is driven by when the task falls due.
        rig.host.runTasks = [&] { tasks.RunTasks(0); };
        rig.host.due = [&] { return tasks.MillisecondsUntilReady(); };
        std::vector<uint32_t> ranAt;
        auto* task = new RecordingTask([&] { ranAt.push_back(rig.Now()); });
        // A stopped task never falls due, so both passes are expected to sleep the full
        // kLongestIdleWait and record no run.
        if (delay < 0)
            task->Stop();
        else
            task->Schedule(uint32_t(delay), false, true, false);
        tasks.AddTask(task);
        const uint32_t start = rig.Now();
        rig.Pass();
        rig.Pass();
        if (delay < 0) {
            EXPECT_TRUE(ranAt.empty());
            EXPECT_EQ(rig.waits, (std::vector<uint32_t>{EventPump::kLongestIdleWait, EventPump::kLongestIdleWait}));
            continue;
        }
        ASSERT_EQ(ranAt.size(), 1u) << "due in " << delay;
        // For delay 16 the run must be stamped at start + 16, which means the pump woke exactly
        // when the task was due and not at a later pass.
        EXPECT_EQ(ranAt[0], start + uint32_t(delay)) << "on time, not later";
        if (delay > 0) {
            EXPECT_EQ(rig.waits[0], uint32_t(delay)) << "the first pass slept until it was due";
        }
    }
}

TEST(EventPump, AltF1TogglesTheFrameRateOverlayOnlyWithAlt) {
    PumpFixture f;
    f.source.Push(Key(NativeEventType::KeyDown, 112, platform::kModifierAlt));
    // Alt+F1 is used up by the pump and reaches the game only as kEventNothing; F1 without Alt
    // comes through as an ordinary key.
    EXPECT_EQ(f.Pass().type, kEventNothing);
    EXPECT_EQ(f.host.fpsToggles, 1);
    f.source.Push(Key(NativeEventType::KeyDown, 112));
    EXPECT_EQ(f.Pass().type, kEventKeyDown);
    EXPECT_EQ(f.host.fpsToggles, 1);
}

TEST(EventPump, ActivationSwitchesSoundAndResetsTheDeviceCount) {
    PumpFixture f;
    f.source.Push(NativeEvent::Of(NativeEventType::FocusLost));
    // The first pass takes the FocusLost, and the second reports the activation change; the
    // device-count reset and the sound switch are checked only after both passes.
    f.Pass();
    f.Pass();
    EXPECT_EQ(f.host.workingCountResets, 1);
    EXPECT_FALSE(f.host.soundEnabled.empty());
    EXPECT_FALSE(f.host.soundEnabled.back());
    EXPECT_FALSE(f.pump.IsActive());
}

// The display layer's activity follows focus and minimising as the pump sees them, whatever
// the desktop's keyboard focus says.
TEST(EventPump, ActivityForTheDisplayFollowsFocusAndMinimising) {
    struct Case {
        const char* name;
        std::vector<NativeEventType> events;
        bool active;
    } cases[] = {
        {"nothing happened yet", {}, true},
        {"focus lost", {NativeEventType::FocusLost}, false},
        {"focus lost and regained", {NativeEventType::FocusLost, NativeEventType::FocusGained}, true},
        {"minimised", {NativeEventType::Minimized}, false},
        {"minimised and restored", {NativeEventType::Minimized, NativeEventType::Restored}, true},
    };
    for (const Case& c : cases) {
        PumpFixture f;
        for (NativeEventType type : c.events) f.source.Push(NativeEvent::Of(type));
        // Pass until the queue and the pending activation events are all used up.
        for (int pass = 0; pass < 10 && f.Pass().type != kEventTick; ++pass) {
        }
        // With no events at all the pump counts as active, so a new window starts out active.
        EXPECT_EQ(f.pump.CountsAsActive(), c.active) << c.name;
    }
}

TEST(EventPump, DesktopModeIsReadAgainWhileInactiveOrOnAnotherScreen) {
    using T = NativeEventType;
    struct Case {
        const char* name;
        bool fullScreen;
        std::vector<T> before;
        T change;
        int reads;
    };
    const Case cases[] = {
        {"active window", false, {}, T::DisplayChanged, 0},
        {"active full screen: the game's own mode", true, {}, T::DisplayChanged, 0},
        {"focus lost", false, {T::FocusLost}, T::DisplayChanged, 1},
        {"full screen, focus lost", true, {T::FocusLost}, T::DisplayChanged, 1},
        {"minimised", false, {T::Minimized}, T::DisplayChanged, 1},
        {"focus lost and regained", false, {T::FocusLost, T::FocusGained}, T::DisplayChanged, 0},
        {"minimised and restored", false, {T::Minimized, T::Restored}, T::DisplayChanged, 0},
        {"active window moved to another screen", false, {}, T::MovedToDisplay, 1},
        {"inactive window moved to another screen", false, {T::FocusLost}, T::MovedToDisplay, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PumpFixture f;
        f.host.fullScreen = c.fullScreen;
        for (T type : c.before) f.source.Push(NativeEvent::Of(type));
        f.source.Push(NativeEvent::Of(c.change));
        // Passes run until the first tick, so every queued event and every activation report is
        // handled before the read count is checked.
        while (f.Pass().type != kEventTick) {
        }
        EXPECT_EQ(f.host.desktopModeReads, c.reads);
    }
}

TEST(EventPump, FullScreenKeepsActivationButReportsTheAppEvent) {
    PumpFixture f;
    f.host.fullScreen = true;
    f.source.Push(NativeEvent::Of(NativeEventType::FocusLost));
    // Even in full screen, a focus loss is still reported as activation 0 on the following pass,
    // and the pump is then paused as if minimised.
    EXPECT_EQ(f.Pass().type, kEventNothing);
    TPlatformEvent event = f.Pass();
    EXPECT_EQ(event.type, kEventActivation);
    EXPECT_EQ(event.data, 0u);
    EXPECT_TRUE(f.pump.IsMinimizedPaused());
}

TEST(EventPump, LostDeviceIsRestoredWhileActiveAndQuitStillGetsThrough) {
    PumpFixture f;
    f.host.deviceValid = false;
    // An invalid device is restored during the pass, and the pass yields kEventNothing.
    EXPECT_EQ(f.Pass().type, kEventNothing);
    EXPECT_EQ(f.host.restores, 1);
    f.source.Push(NativeEvent::Of(NativeEventType::KeyDown));
    f.source.PostQuit();
    // The quit is posted after the key is pushed, yet it is the event returned, so it goes ahead
    // of the queued key.
    EXPECT_EQ(f.Pass().type, kEventQuit);
}

// The focus coming back arms the suppression while a button is still down: its up must still
// arrive, or the game sees a down without an up and the mouse stays captured.
TEST(EventPump, AButtonHeldAcrossAFocusChangeStillEndsWithItsUp) {
    // The same sequence is checked for each of the three buttons, since right and middle come
    // through as kEventOtherButton with their own codes.
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        SCOPED_TRACE(int(button));
        PumpFixture f;
        f.now = 1000;
        // The down at 1000 sets mouse capture, and the focus change that follows arms click
        // suppression while that button is still held.
        f.source.Push(Mouse(NativeEventType::MouseDown, button, 3, 4));
        EXPECT_NE(f.Pass().type, kEventNothing);
        f.source.Push(NativeEvent::Of(NativeEventType::FocusLost));
        f.source.Push(NativeEvent::Of(NativeEventType::FocusGained));
        for (int pass = 0; pass < 10 && f.Pass().type != kEventTick; ++pass) {
        }
        f.source.Push(Mouse(NativeEventType::MouseUp, button, 3, 4));
        const TPlatformEvent up = f.Pass();
        EXPECT_EQ(up.type, button == MouseButton::Left ? kEventLeftUp : kEventOtherButton);
        if (button != MouseButton::Left) {
            EXPECT_EQ(up.data, button == MouseButton::Right ? kRightUp : kMiddleUp);
        }
        // The capture must be released by the up, giving exactly one true followed by one false.
        EXPECT_EQ(f.host.captures, (std::vector<bool>{true, false}));
    }
}

TEST(EventPump, SuppressionWaitsWhileDrawingIsSuspended) {
    PumpFixture f;
    f.host.drawingSuspended = true;
    // While drawing is suspended, FocusGained does not arm suppression, so a click in the same
    // instant is still reported and captures the mouse.
    f.source.Push(NativeEvent::Of(NativeEventType::FocusGained));
    f.Pass();
    f.source.Push(Mouse(NativeEventType::MouseDown, MouseButton::Left, 1, 1));
    EXPECT_EQ(f.Pass().type, kEventLeftDown);
    EXPECT_EQ(f.host.captures, std::vector<bool>{true});
}

TEST(EventPump, HostedGameLeavesFullScreenToThePortalAndTakesFocusOnClicks) {
    PumpFixture f;
    // When hosted, Alt+Enter is used up without toggling full screen, and a click asks the host
    // for focus.
    f.pump.SetHosted(true);
    f.source.Push(Key(NativeEventType::KeyDown, 13, platform::kModifierAlt));
    EXPECT_EQ(f.Pass().type, kEventNothing);
    EXPECT_FALSE(f.host.fullScreen);
    // A hosted window is activated by its portal, so its first click is never swallowed.
    f.source.Push(NativeEvent::Of(NativeEventType::FocusGained));
    f.Pass();
    f.source.Push(Mouse(NativeEventType::MouseDown, MouseButton::Left, 1, 1));
    EXPECT_EQ(f.Pass().type, kEventLeftDown);
    EXPECT_EQ(f.host.focusRequests, 1);

    // With SetPqHost set as well, Alt+Enter toggles full screen again.
    f.pump.SetPqHost(true);
    f.source.Push(Key(NativeEventType::KeyDown, 13, platform::kModifierAlt));
    EXPECT_EQ(f.Pass().type, kEventFullScreenToggled);
}

TEST(EventPump, HostEventsArriveOnlyThroughTheTransport) {
    PumpFixture f;
    f.link.SetZylomHost();
    // The first pass sends the link's announcement and takes the delivered host event, so the
    // transport shows four posts and the next pass is a plain tick.
    f.transport.Deliver(2, 0);
    EXPECT_EQ(f.Pass().type, kEventNothing);  // the announcement goes out, the event is taken
    EXPECT_EQ(f.transport.Posted().size(), 4u);
    EXPECT_EQ(f.Pass().type, kEventTick);
}

// SIGTERM or SIGINT quits as the session ending does: before any other event, without asking.
TEST(EventPump, AQuitSignalQuitsBeforeAnyOtherEvent) {
    // Keeps the signal handling in place while SIGTERM is raised; under the default action SIGTERM
    // would end the test process.
    const os::QuitSignals signals;
    PumpFixture f;
    f.source.Push(NativeEvent::Of(NativeEventType::KeyDown));
    std::raise(SIGTERM);
    EXPECT_EQ(f.Pass().type, kEventQuit);
    // After the signal, every later pass keeps returning kEventQuit.
    EXPECT_EQ(f.Pass().type, kEventQuit) << "and goes on quitting";
}

TEST(EventPump, HostWindowGoneEndsAHostedRun) {
    PumpFixture f;
    f.link.SetZylomHost();
    f.transport.SetHostWindow(true, false);
    EXPECT_EQ(f.Pass().type, kEventQuit);
}

TEST(EventPump, PausedByTheHostLoopsUntilResumed) {
    PumpFixture f;
    f.link.SetMsnHost();
    // The event is delivered before the first pass, and the pass still ends in a tick; the link is
    // then no longer paused and reports a paused time of 1.
    f.transport.Deliver(5, 0);  // arrives while the announcement holds the game
    EXPECT_EQ(f.Pass().type, kEventTick);
    EXPECT_FALSE(f.link.IsHostPaused());
    EXPECT_EQ(f.link.GetHostPausedTime(), 1u);
}

}  // namespace

// The main loop as the game runs it: native events through the event pump into the window
// manager, on a fake clock that the pump's waits move on.
#include <gtest/gtest.h>

#include "framework/core/EventPump.h"
#include "platform/host/RecordingHostTransport.h"
#include "tests/framework/ui/PumpToWindowManager.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using platform::MouseButton;
using platform::NativeEvent;
using platform::NativeEventType;
using Lines = std::vector<std::string>;

class MainLoopTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        pumpHost = std::make_unique<ToTheWindowManager>(*manager);
        link = std::make_unique<HostLink>(transport, HostLink::Services{});
        pump = std::make_unique<EventPump>(source, *pumpHost, *link, transport,
                                           [] { return os::MonotonicMilliseconds(); });
        source.OnWait([this](uint32_t ms) { clock.Advance(ms); });
    }
    // One pass of the game's loop; the event it handled.
    TPlatformEvent Pass() {
        TPlatformEvent event;
        pump->Pump(event);
        manager->HandleEvent(event);
        return event;
    }
    static NativeEvent Mouse(NativeEventType type, int32_t x, int32_t y) {
        NativeEvent e = NativeEvent::Of(type);
        e.button = MouseButton::Left;
        e.x = x;
        e.y = y;
        return e;
    }

    platform::ScriptedEventSource source;
    platform::RecordingHostTransport transport;
    std::unique_ptr<ToTheWindowManager> pumpHost;
    std::unique_ptr<HostLink> link;
    std::unique_ptr<EventPump> pump;
};

TEST_F(MainLoopTest, AClickAndAKeyTravelFromTheWindowSystemToTheWindows) {
    Modal* dialog = PushDialog("dialog", 100, 100, 200, 100);
    Win* button = Add(dialog, "button", 20, 20, 60, 20);
    button->takes = {"down", "up"};
    NativeEvent key = NativeEvent::Of(NativeEventType::KeyDown);
    key.key = 'A';
    for (const NativeEvent& e : {Mouse(NativeEventType::MouseDown, 130, 125), Mouse(NativeEventType::MouseUp, 131, 126),
                                 key, NativeEvent::Of(NativeEventType::CloseRequest)})
        source.Push(e);
    journal.Clear();
    std::vector<uint32_t> types;
    for (int i = 0; i < 6; ++i) types.push_back(Pass().type);
    // The close request takes a pass of its own, as the window system's message did; the windows
    // leave it alone (the game's loop answers it).
    EXPECT_EQ(types, (std::vector<uint32_t>{kEventLeftDown, kEventLeftUp, kEventKeyDown, kEventNothing,
                                            kEventCloseRequest, kEventTick}));
    EXPECT_EQ(journal.lines, (Lines{"button down 10,5", "dialog focus", "button up 11,6", "dialog key 65 0",
                                    "dialog message 4 raw:A"}));
    EXPECT_EQ(untargeted, (Lines{"4 raw:A"}));
}

// A timer that asks for a redraw every 30 ms gets a frame each time; between them nothing is
// drawn.
TEST_F(MainLoopTest, FramesFollowTheRequestsForThem) {
    Pass();
    Win* ticker = Add(root, "ticker", 0, 0, 10, 10);
    int fired = 0;
    ticker->onTimer = [&] {
        ++fired;
        manager->Invalidate();
        return true;
    };
    ticker->StartWindowAnimation(30, true, false, false);
    const uint32_t start = os::MonotonicMilliseconds();
    // The frame that adding the ticker asked for.
    clock.Advance(20);
    Pass();
    const int before = device->presents;
    while (fired < 10) Pass();
    EXPECT_EQ(os::MonotonicMilliseconds(), start + 300) << "the tenth came on time";
    EXPECT_EQ(device->presents - before, 10);
}

// A still screen asks for nothing, and the loop sleeps its longest wait. What changes on screen asks
// for a frame, drawn at the pacing's next slot; a window's timer ends the sleep when it falls due.
TEST_F(MainLoopTest, AStillScreenSleepsUntilAFrameOrATimerIsDue) {
    std::vector<uint32_t> waits;
    source.OnWait([&](uint32_t ms) {
        waits.push_back(ms);
        clock.Advance(ms);
    });
    Win* ticker = Add(root, "ticker", 0, 0, 10, 10);
    while (manager->IsRedrawPending()) Pass();
    waits.clear();
    const int framesBefore = device->presents;
    Pass();
    Pass();
    EXPECT_EQ(waits, (std::vector<uint32_t>{EventPump::kLongestIdleWait, EventPump::kLongestIdleWait}));
    EXPECT_EQ(device->presents, framesBefore) << "nothing was drawn";

    manager->Invalidate();
    Pass();
    manager->Invalidate();
    Pass();
    EXPECT_EQ(device->presents, framesBefore + 2);
    EXPECT_EQ(waits.back(), TWindowManager::kFrameInterval) << "the second waited for its slot";

    std::vector<uint32_t> firedAt;
    ticker->onTimer = [&] {
        firedAt.push_back(os::MonotonicMilliseconds());
        return false;
    };
    ticker->StartWindowAnimation(30, false, true, false);
    const uint32_t start = os::MonotonicMilliseconds();
    waits.clear();
    Pass();
    EXPECT_EQ(waits, (std::vector<uint32_t>{30}));
    EXPECT_EQ(firedAt, (std::vector<uint32_t>{start + 30}));
}

TEST_F(MainLoopTest, AnExposedWindowIsDrawnAgain) {
    Pass();
    clock.Advance(50);
    const int before = device->presents;
    source.Push(NativeEvent::Of(NativeEventType::Exposed));
    EXPECT_EQ(Pass().type, kEventPaint);
    EXPECT_EQ(device->presents - before, 1);
}

}  // namespace

// The frame pass on the scripted device: when frames are drawn (presents counted) and which
// windows draw in them.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "framework/core/DueTime.h"

#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture whose SetUp draws the first frame, so each test starts from one present and a frame just
// drawn.
class FramePassTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        // The first frame, due since the manager was made.
        Tick();
        ASSERT_EQ(device->presents, 1);
    }
    // Presents made by a tick after `advance` milliseconds.
    int FramesAfter(uint32_t advance, bool invalidate = true) {
        if (invalidate) manager->Invalidate();
        const int before = device->presents;
        clock.Advance(advance);
        Tick();
        return device->presents - before;
    }
};

// Measured from the frame drawn in SetUp: 5 and then 11 ms draw nothing, 12 ms draws one, and 12
// more draw the next.
TEST_F(FramePassTest, FramesAreAtLeastTwelveMillisecondsApart) {
    EXPECT_EQ(FramesAfter(5), 0);
    EXPECT_EQ(FramesAfter(6), 0);
    EXPECT_EQ(FramesAfter(1), 1);
    EXPECT_EQ(FramesAfter(12), 1);
}

// Each case first waits 200 ms so a frame is drawn at once; one ms short of the interval then
// draws nothing, and the last ms draws it. Inactive waits 200 ms, but under a pq host 12.
TEST_F(FramePassTest, ThePacingInTheBackground) {
    struct Case {
        const char* name;
        bool pqHost;
        uint32_t interval;
    };
    const Case cases[] = {{"inactive", false, 200}, {"inactive under a -pq= portal", true, 12}};
    for (const Case& c : cases) {
        host->active = false;
        host->pqHost = c.pqHost;
        EXPECT_EQ(FramesAfter(200), 1) << c.name;
        EXPECT_EQ(FramesAfter(c.interval - 1), 0) << c.name;
        EXPECT_EQ(FramesAfter(1), 1) << c.name;
    }
}

// Time alone draws nothing and leaves nothing pending; only after Invalidate does a frame come.
TEST_F(FramePassTest, NoFrameWithoutARequestForOne) {
    EXPECT_EQ(FramesAfter(50, false), 0);
    EXPECT_FALSE(manager->IsRedrawPending());
    EXPECT_EQ(FramesAfter(50), 1);
}

// Each hold-back keeps the asked-for frame pending; once released it is drawn by a tick with no
// time and no new request.
TEST_F(FramePassTest, AFrameHeldBackStaysPending) {
    struct Case {
        const char* name;
        std::function<void()> holdBack;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"windowed flip in progress", [&] { host->flipDone = false; }, [&] { host->flipDone = true; }},
        {"drawing suspended", [&] { manager->SetDrawingSuspended(true); },
         [&] { manager->SetDrawingSuspended(false); }},
    };
    for (const Case& c : cases) {
        c.holdBack();
        EXPECT_EQ(FramesAfter(50), 0) << c.name;
        EXPECT_TRUE(manager->IsRedrawPending()) << c.name;
        c.release();
        EXPECT_EQ(FramesAfter(0, false), 1) << c.name;
    }
}

// In full screen a flip still in progress does not hold the frame back.
TEST_F(FramePassTest, AFlipInProgressHoldsNoFrameBackInFullScreen) {
    host->flipDone = false;
    host->fullScreen = true;
    EXPECT_EQ(FramesAfter(50), 1);
}

// How long the main loop may sleep as far as the windows go: until the pacing lets a frame that was
// asked for be drawn, or until a timer of the top window falls due.
TEST_F(FramePassTest, AFrameIsDueAtThePacingsSlotOnlyOnceAskedFor) {
    // Just after SetUp's frame nothing is due; an asked-for frame waits the full interval.
    EXPECT_EQ(manager->MillisecondsUntilDue(), kNothingDue) << "nothing asked for";
    manager->Invalidate();
    EXPECT_EQ(manager->MillisecondsUntilDue(), TWindowManager::kFrameInterval) << "a frame was just drawn";
    clock.Advance(5);
    EXPECT_EQ(manager->MillisecondsUntilDue(), TWindowManager::kFrameInterval - 5);
    clock.Advance(TWindowManager::kFrameInterval);
    EXPECT_EQ(manager->MillisecondsUntilDue(), 0u);
    host->active = false;
    // 17 ms have passed since the last frame (5 plus the 12-ms interval), so in the background the
    // wait is the longer interval less those 17.
    EXPECT_EQ(manager->MillisecondsUntilDue(), TWindowManager::kBackgroundFrameInterval - 17);
    host->active = true;
    manager->SetDrawingSuspended(true);
    // While drawing is suspended an asked-for frame does not count as due.
    EXPECT_EQ(manager->MillisecondsUntilDue(), kNothingDue) << "a movie plays";
    manager->SetDrawingSuspended(false);
    Tick();
    EXPECT_EQ(manager->MillisecondsUntilDue(), kNothingDue);

    Win* w = Add(root, "w", 0, 0, 10, 10);
    clock.Advance(TWindowManager::kFrameInterval);
    Tick();
    w->StartWindowAnimation(40, false, true, false);
    clock.Advance(15);
    // The animation was started right after a frame was drawn, with 40 as its timer; 15 ms later
    // 25 remain, and no frame is pending.
    EXPECT_EQ(manager->MillisecondsUntilDue(), 25u) << "the timer";
}

// The millisecond clock wraps after 49.7 days. A screen that drew nothing for half of that (2^31 ms,
// 24.8 days) or longer still draws a frame asked for at once, and a frame asked for just after one
// drawn before the wrap still waits for its pacing.
TEST_F(FramePassTest, TheFrameSlotHoldsAcrossTheClocksWrap) {
    constexpr uint32_t kHalfTheClock = 1u << 31;
    const uint32_t sinceLastFrames[] = {kHalfTheClock - 1, kHalfTheClock + TWindowManager::kFrameInterval + 1,
                                        kHalfTheClock + kHalfTheClock / 2, UINT32_MAX};
    // Each round asks for a frame and lets at least half the clock pass since the last one, and
    // the frame is due at once; drawing it makes it the base for the next round.
    for (uint32_t sinceLastFrame : sinceLastFrames) {
        SCOPED_TRACE(sinceLastFrame);
        manager->Invalidate();
        clock.Advance(sinceLastFrame);
        EXPECT_EQ(manager->MillisecondsUntilDue(), 0u);
        EXPECT_EQ(FramesAfter(0, false), 1);
    }
    // A frame 3 ms before the wrap, then one asked for 5 ms later.
    clock.Advance(UINT32_MAX - 2 - clock.NowMilliseconds() - TWindowManager::kFrameInterval);
    EXPECT_EQ(FramesAfter(TWindowManager::kFrameInterval), 1);
    manager->Invalidate();
    clock.Advance(5);
    EXPECT_EQ(manager->MillisecondsUntilDue(), TWindowManager::kFrameInterval - 5);
    EXPECT_EQ(FramesAfter(0, false), 0);
    EXPECT_EQ(FramesAfter(TWindowManager::kFrameInterval - 5, false), 1);
}

TEST_F(FramePassTest, AFrameAskedForFromAnotherThreadWakesTheMainLoop) {
    manager->Invalidate();
    EXPECT_EQ(host->wakes, 0) << "the main loop asking needs no waking";
    // An Invalidate made on the main thread wakes nothing; one made from another thread is
    // expected to wake the main loop exactly once and leave the frame pending.
    std::thread([this] { manager->Invalidate(); }).join();
    EXPECT_EQ(host->wakes, 1);
    EXPECT_TRUE(manager->IsRedrawPending());
}

TEST_F(FramePassTest, AnInvalidDeviceDrawsNothing) {
    Win* w = Add(root, "w", 0, 0, 10, 10);
    int draws = 0;
    w->onDraw = [&] { ++draws; };
    // The restore request makes the device invalid, so the tick presents nothing and no window
    // draws.
    renderer->GetDisplay().RequestRestore();
    EXPECT_EQ(FramesAfter(50), 0);
    EXPECT_EQ(draws, 0);
}

TEST_F(FramePassTest, APaintEventAsksForAFrame) {
    clock.Advance(50);
    const int before = device->presents;
    // The paint event itself asks for the frame; no Invalidate is made here.
    Send(Event(kEventPaint));
    EXPECT_EQ(device->presents - before, 1);
}

TEST_F(FramePassTest, TheDrawingPhaseTasksRunBeforeTheWindowsDraw) {
    class Noting final : public TTask {
    public:
        Noting(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
        // Ready only in phase 1, so the task runs in the drawing phase; DoTask notes its name and
        // returns true.
        bool Ready(int phase) override { return phase == 1; }
        bool DoTask() override { return journal_.Add(name_), true; }

    private:
        Journal& journal_;
        std::string name_;
    };
    TTaskList mainTasks;
    // The main task list is a local, so the host's pointer to it is cleared before the test ends.
    host->mainTasks = &mainTasks;
    mainTasks.AddTask(new Noting(journal, "main task"));
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    dialog->AddTask(new Noting(journal, "dialog task"));
    dialog->onDraw = [&] { journal.Add("dialog drawn"); };
    journal.Clear();
    FramesAfter(50);
    // The main list runs first, then the dialog's own tasks, and only then does the dialog draw.
    EXPECT_EQ(journal.lines, (Lines{"main task", "dialog task", "dialog drawn"}));
    host->mainTasks = nullptr;
}

// Which windows draw, in order, for a frame.
class DrawnWindowsTest : public FramePassTest {
protected:
    template <typename W = Win>
    W* Drawing(TWindow* parent, const std::string& name, int x, int y, int w, int h) {
        W* window = Add<W>(parent, name, x, y, w, h);
        window->onDraw = [this, name] { drawn.push_back(name); };
        return window;
    }
    Modal* DrawingDialog(const std::string& name, int w, int h) {
        Modal* dialog = PushDialog(name, 0, 0, w, h);
        dialog->onDraw = [this, name] { drawn.push_back(name); };
        return dialog;
    }
    Lines Frame() {
        drawn.clear();
        // Each frame must make exactly one present; drawn then holds the order the windows drew
        // in.
        EXPECT_EQ(FramesAfter(50), 1);
        return drawn;
    }
    Lines drawn;
};

TEST_F(DrawnWindowsTest, ChildrenDrawOldestFirstAndAHiddenParentHidesThem) {
    Win* parent = Drawing(root, "parent", 0, 0, 400, 400);
    Drawing(parent, "older", 0, 0, 10, 10);
    Drawing(parent, "newer", 0, 0, 10, 10);
    EXPECT_EQ(Frame(), (Lines{"parent", "older", "newer"}));
    parent->SetWindowFlags(parent->GetWindowFlags() & ~kWindowVisible);
    // Hiding the parent hides its children too, so nothing draws at all.
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(DrawnWindowsTest, AWindowOutsideTheClipDrawsNothing) {
    Win* parent = Drawing(root, "parent", 0, 0, 100, 100);
    // Outside lies beyond its parent's 100 x 100 area and off screen starts at x 900, so only
    // parent draws.
    Drawing(parent, "outside", 200, 200, 10, 10);
    Drawing(root, "off screen", 900, 0, 10, 10);
    EXPECT_EQ(Frame(), (Lines{"parent"}));
}

TEST_F(DrawnWindowsTest, EachModalDrawsItsOwnTreeFromTheRootUp) {
    Drawing(root, "back", 0, 0, 800, 600);
    Modal* dialog = DrawingDialog("dialog", 300, 200);
    Drawing(dialog, "ok", 0, 0, 50, 20);
    EXPECT_EQ(Frame(), (Lines{"back", "dialog", "ok"}));
}

TEST_F(DrawnWindowsTest, NothingIsDrawnBehindAFullSizeCover) {
    Drawing(root, "back", 0, 0, 800, 600);
    Modal* dialog = DrawingDialog("dialog", 800, 600);
    Win* cover = Drawing(dialog, "cover", 0, 0, 800, 600);
    // Marking the full-size child as a cover is expected to mark its dialog as one too; then back,
    // behind it, is skipped while the popup above still draws.
    cover->SetWindowFlags(cover->GetWindowFlags() | kWindowCovers);
    ASSERT_TRUE(dialog->GetWindowFlags() & kWindowCovers);
    DrawingDialog("popup", 100, 100);
    EXPECT_EQ(Frame(), (Lines{"dialog", "cover", "popup"}));
    // A cover smaller than the screen hides nothing.
    cover->SetSize(400, 300);
    EXPECT_EQ(Frame(), (Lines{"back", "dialog", "cover", "popup"}));
}

TEST_F(DrawnWindowsTest, OnlyTheTopModalWhenAskedTo) {
    Drawing(root, "back", 0, 0, 800, 600);
    DrawingDialog("dialog", 300, 200);
    // SetTopModalOnly reports true when set on and false when set off; with it on only the top
    // modal's tree draws.
    EXPECT_TRUE(manager->SetTopModalOnly(true));
    EXPECT_EQ(Frame(), (Lines{"dialog"}));
    EXPECT_FALSE(manager->SetTopModalOnly(false));
    EXPECT_EQ(Frame(), (Lines{"back", "dialog"}));
}

// The part of a frame drawn before a window closed the top modal is not shown: the next frame
// shows the stack as it is now, whole.
TEST_F(DrawnWindowsTest, AWindowThatClosesTheTopModalWhileDrawingEndsTheFrameUnshown) {
    Win* back = Drawing(root, "back", 0, 0, 800, 600);
    DrawingDialog("dialog", 300, 200);
    bool closed = false;
    // The closed flag makes the pop happen only in the first frame; later frames draw back
    // normally.
    back->onDraw = [this, &closed] {
        drawn.push_back("back");
        if (!closed) manager->PopModal();
        closed = true;
    };
    // The frame in which the top modal was popped presents nothing but stays pending; the next one
    // draws only back, since the dialog is gone.
    EXPECT_EQ(FramesAfter(50), 0);
    EXPECT_EQ(drawn, (Lines{"back"}));
    EXPECT_TRUE(manager->IsRedrawPending());
    EXPECT_EQ(Frame(), (Lines{"back"}));
}

}  // namespace

/*
 * Runs a CBaseState subclass inside a modal window on the window manager and checks its steps,
 * mouse and key handlers, drawing, start-up block, keyboard keeping and closing. The screen and
 * its probe object both write to one event log, so each test reads the order in which handlers ran
 * from that log. The fixture builds the tree in order: the modal window is sized, the screen is
 * added to it, the modal is pushed, and then the probe goes into the screen's object list.
 */
#include "engine/CBaseState.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/CBaseGame.h"
#include "tests/engine/ProbeObject.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Velox::CBaseGame;
using Velox::CBaseState;
using Velox::CObject;

// Logs each step before the base step runs, so "screen update" always comes ahead of any object's
// update in the log.
class TestScreen : public CBaseState {
public:
    explicit TestScreen(EventLog& log) : log_(log) {}
    void Update() override {
        log_.push_back("screen update");
        // With keepsKeyboard set, every step calls KeepKeyboard before the base step. The keyboard
        // test shows that it takes the keys back only from the screen's own modal window.
        if (keepsKeyboard) KeepKeyboard();
        CBaseState::Update();
    }

    bool keepsKeyboard = false;

private:
    EventLog& log_;
};

// A screen of 800 x 600 in a modal window on the window manager, holding one probe object that
// covers its top-left quarter.
class BaseStateTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        modal = new TModalWindow;
        modal->SetSize(800, 600);
        screen = new TestScreen(log);
        screen->SetSize(800, 600);
        modal->AddChild(screen, false);
        manager->PushModal(modal);
        probe = new ProbeObject("probe", log, CObject::kUpdated | CObject::kVisible | CObject::kGetsMouseMoves);
        probe->box = TRect(0, 0, 400, 300);
        screen->objects->AddObject(probe);
    }

    // Draws a frame if one is asked for (leaving the drawing out of the log); true when the window
    // manager still wants one afterwards.
    bool FrameWanted() {
        // The drawing is cut from the log by its size, so entries logged before the call stay in
        // place.
        const size_t before = log.size();
        clock.Advance(TWindowManager::kFrameInterval);
        manager->Draw();
        log.resize(before);
        return manager->IsRedrawPending();
    }

    EventLog log;
    TModalWindow* modal = nullptr;
    TestScreen* screen = nullptr;
    ProbeObject* probe = nullptr;
};

const TPoint kOnProbe{100, 100};

TEST_F(BaseStateTest, RunningScreensUpdateTakeClicksAndAskForAFrame) {
    probe->takes = true;
    // The set-up leaves a frame to draw, and once it is drawn nothing more is wanted, so the
    // update below is what asks for the next frame.
    EXPECT_FALSE(FrameWanted());
    screen->Update();
    EXPECT_TRUE(manager->IsRedrawPending());
    EXPECT_TRUE(screen->OnMouseDown(kOnProbe));
    EXPECT_TRUE(screen->OnMouseUp(kOnProbe));
    EXPECT_TRUE(screen->OnMouseMove(kOnProbe));
    // (500, 500) lies outside the probe's box, which spans 400 by 300 from the origin, so no
    // object claims the press.
    EXPECT_FALSE(screen->OnMouseDown({500, 500})) << "nothing under the point";
    // The first move onto the probe logs both the move and the enter, in that order.
    EXPECT_EQ(log, (EventLog{"screen update", "probe update", "probe down", "probe up", "probe move", "probe enter"}));
}

// A paused screen draws what changed since its last step (here the probe, added), then rests: its
// steps ask for no frame. A hover still reaches its objects and is drawn at once.
TEST_F(BaseStateTest, PausedScreensHoverButNeitherClickNorUpdate) {
    screen->SetPaused(true);
    probe->takes = true;
    // Only step 0 asks for a frame, because the probe added in SetUp is the one change since the
    // screen last stepped. Steps 1 and 2 find nothing new.
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(FrameWanted());
        screen->Update();
        EXPECT_EQ(manager->IsRedrawPending(), step == 0) << "step " << step;
    }
    EXPECT_FALSE(FrameWanted());
    EXPECT_FALSE(screen->OnMouseDown(kOnProbe));
    EXPECT_FALSE(screen->OnMouseUp(kOnProbe));
    EXPECT_FALSE(manager->IsRedrawPending()) << "ignored clicks change nothing";
    EXPECT_TRUE(screen->OnMouseMove(kOnProbe));
    EXPECT_TRUE(probe->flags & CObject::kHovered);
    EXPECT_TRUE(manager->IsRedrawPending()) << "the hover is drawn without waiting for a step";
    EXPECT_EQ(log, (EventLog{"screen update", "screen update", "screen update", "probe move", "probe enter"}));

    log.clear();
    screen->SetPaused(false);
    screen->Update();
    EXPECT_EQ(log, (EventLog{"screen update", "probe update"}));
}

TEST_F(BaseStateTest, BlockedInputIgnoresTheWholeMouse) {
    screen->inputBlocked = true;
    probe->takes = true;
    EXPECT_FALSE(screen->OnMouseDown(kOnProbe));
    EXPECT_FALSE(screen->OnMouseUp(kOnProbe));
    EXPECT_FALSE(screen->OnMouseMove(kOnProbe));
    EXPECT_FALSE(probe->flags & CObject::kHovered);
    EXPECT_TRUE(log.empty());
}

TEST_F(BaseStateTest, ObjectsDrawInTwoDimensionalModeThroughTheWindowTree) {
    bool in2d = false;
    // Records, during the probe's own draw, whether the renderer is inside the screen's 2-D pass.
    probe->onDraw = [&in2d] { in2d = TRenderer::GetInstance()->IsIn2d(); };
    auto* hidden = new ProbeObject("hidden", log, 0);
    screen->objects->AddObject(hidden);
    clock.Advance(TWindowManager::kFrameInterval);
    manager->Invalidate();
    manager->Draw();
    EXPECT_EQ(log, (EventLog{"probe draw"}));
    EXPECT_TRUE(in2d);
    EXPECT_FALSE(TRenderer::GetInstance()->IsIn2d()) << "the screen ends the 2-D pass it began";

    log.clear();
    // With drawEnabled off, none of the screen's objects draw, not even the visible probe.
    screen->drawEnabled = false;
    clock.Advance(TWindowManager::kFrameInterval);
    manager->Invalidate();
    manager->Draw();
    EXPECT_TRUE(log.empty());
}

TEST_F(BaseStateTest, ScreensTakeEveryCharacterAndKnowTheirClass) {
    EXPECT_TRUE(screen->OnChar('x'));
    EXPECT_TRUE(screen->IsKindOf(CBaseState::GetCreateFunction()));
    EXPECT_TRUE(screen->IsKindOf(TWindow::GetCreateFunction()));
    EXPECT_FALSE(screen->IsKindOf(TModalWindow::GetCreateFunction()));
}

TEST_F(BaseStateTest, EachScreenTakesTheBlockHandedToIt) {
    struct Record {
        int level;
        double money;
    };
    CBaseGame game;
    // The block size set on the game goes to the next screen made. The first screen gets size 3
    // with no value, and the second, made after it, sees size 0, so each block is taken only once.
    game.SetInitParameter(3);
    TestScreen first(log);
    TestScreen second(log);
    EXPECT_EQ(first.GetInitParameter().size, 3u);
    EXPECT_FALSE(first.GetInitParameter().value.has_value());
    EXPECT_EQ(second.GetInitParameter().size, 0u);

    // HandOver passes a Record's size and contents. The next screen made, third, reads them back
    // as a Record through Get.
    CBaseGame::HandOver(sizeof(Record), Record{4, 125.5});
    TestScreen third(log);
    const Record* record = third.GetInitParameter().Get<Record>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->level, 4);
    EXPECT_EQ(record->money, 125.5);
}

TEST_F(BaseStateTest, AScreenKeepingTheKeyboardTakesItOnlyFromItsOwnModalWindow) {
    screen->keepsKeyboard = true;
    // Pushing a modal window gives it the focus, so the screen starts without the keys.
    ASSERT_EQ(manager->GetFocusWindow(), modal) << "the push gave the keys to the modal window";
    screen->Update();
    EXPECT_EQ(manager->GetFocusWindow(), screen);

    Modal* dialog = PushDialog("dialog", 100, 100, 200, 100);
    screen->Update();
    EXPECT_EQ(manager->GetFocusWindow(), dialog) << "a window over the screen keeps its keys";
    manager->PopModal();
    EXPECT_EQ(manager->GetFocusWindow(), screen) << "the pop gave the keys back to the screen, which had them";
    // Focus on the screen's own modal window still counts as the screen's, so the next step takes
    // it back.
    manager->SetFocusWindow(modal);
    screen->Update();
    EXPECT_EQ(manager->GetFocusWindow(), screen);

    manager->SetFocusWindow(root);
    screen->Update();
    EXPECT_EQ(manager->GetFocusWindow(), root) << "keys given elsewhere stay there";
}

TEST_F(BaseStateTest, ClosingAModalByNameTakesTheScreenWithIt) {
    modal->SetWindowName("PlayStateModalWindow");
    PushDialog("dialog", 100, 100, 200, 100);
    // Closing the modal by its window name also removes the dialog pushed above it, along with the
    // screen and its probe. The checks run after Tick.
    CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    EXPECT_EQ(manager->GetModals().size(), 1u) << "only the root screen stays";
    EXPECT_TRUE(journal.Has("dialog deleted"));
    EXPECT_EQ(log, (EventLog{"probe deleted"})) << "the screen's objects go with it";
}

}  // namespace

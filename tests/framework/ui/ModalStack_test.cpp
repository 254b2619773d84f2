// The modal stack: pushing and popping, closing down to a name, the covered screens' clocks and
// timers, and the focus that follows the top modal.
#include <gtest/gtest.h>

#include "framework/ui/TWindowAnim.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Collects the window names in the order GetModals returns them; the expectations below put the
// top modal first and the root screen, whose name is empty, last, as in {"dialog", ""}.
std::vector<std::string> ModalNames(const TWindowManager& manager) {
    std::vector<std::string> names;
    for (const TWindow* w : manager.GetModals()) names.push_back(w->GetName().CStr());
    return names;
}

// Pushing parents the dialog to the root screen, makes it the top and the focus, and pauses the
// root screen's clock while the dialog's own clock keeps running.
TEST_F(WindowManagerTest, APushedModalJoinsTheOneBelowTakesTheFocusAndStopsItsClock) {
    Modal* dialog = PushDialog("dialog", 10, 10, 100, 100);
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_EQ(dialog->GetParent(), root);
    EXPECT_EQ(manager->GetFocusWindow(), dialog);
    EXPECT_FALSE(dialog->GetClock().IsPaused());
    EXPECT_TRUE(TModalWindow::Cast(root)->GetClock().IsPaused());
    EXPECT_TRUE(journal.Has("dialog focus"));
}

// A requested size of 0 x 0 is replaced by the whole rect of the modal below, here the 800 x 600
// root screen.
TEST_F(WindowManagerTest, AZeroWidthModalTakesTheSizeOfTheOneBelow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 0, 0);
    EXPECT_EQ(dialog->GetRect(), TRect(0, 0, 800, 600));
}

TEST_F(WindowManagerTest, AModalAlreadyOnTheStackIsNotPushedAgain) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    // Both pushes name windows already on the stack, so the stack stays two long in its old order
    // and each refusal is logged.
    manager->PushModal(dialog);
    manager->PushModal(root);
    EXPECT_EQ(ModalNames(*manager), (Lines{"dialog", ""}));
    EXPECT_TRUE(log.Has("is on the modal stack already"));
}

// Popping tells the closing tree deepest first (button, panel, dialog), detaches the dialog and
// gives the top and focus back to the root screen; the dialog is deleted only on the next tick.
TEST_F(WindowManagerTest, PoppingClosesTheTopTellsItsTreeChildrenFirstAndRefocuses) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    Win* panel = Add(dialog, "panel", 0, 0, 50, 50);
    Add(panel, "button", 0, 0, 10, 10);
    // Clears the journal so only the pop's own lines are compared below.
    journal.Clear();
    manager->PopModal();
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_TRUE(manager->IsClosed(dialog));
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_EQ(manager->GetFocusWindow(), root);
    EXPECT_EQ(journal.lines, (Lines{"button popped", "panel popped", "dialog popped"}));
    Tick();
    EXPECT_TRUE(journal.Has("dialog deleted"));
}

// Uses no fixture, so the manager has no root screen and nothing on its stack; both forms of pop
// must then leave it empty without failing.
TEST(WindowManager, PoppingAnEmptyStackDoesNothing) {
    TWindowManager bare(std::make_unique<FakeWindowHost>());
    bare.PopModal();
    bare.DoPopModal("anything");
    EXPECT_EQ(bare.GetTopModal(), nullptr);
}

// DoPopModal closes every modal above the target and the target itself. On a stack c, b, a over
// the root: "c" leaves b, a; "a" leaves only the root; b's id text leaves a; an unknown name
// closes nothing; the empty name, the root screen's, closes everything above it but keeps the root
// and logs a note.
TEST_F(WindowManagerTest, DoPopModalClosesDownToTheNamedOne) {
    struct Case {
        const char* name;
        std::function<TString(const std::vector<Modal*>&)> target;
        Lines left;
    };
    const Case cases[] = {
        {"the top by name", [](auto&) { return TString("c"); }, {"b", "a", ""}},
        {"two levels down", [](auto&) { return TString("a"); }, {""}},
        {"by id text", [](auto& m) { return m[1]->GetIdString(); }, {"a", ""}},
        {"an unknown name", [](auto&) { return TString("nobody"); }, {"c", "b", "a", ""}},
        {"the root screen", [](auto&) { return TString(""); }, {""}},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh three-dialog stack, so one case's closing never affects the
        // next.
        std::vector<Modal*> stacked{PushDialog("a", 0, 0, 300, 300), PushDialog("b", 0, 0, 200, 200),
                                    PushDialog("c", 0, 0, 100, 100)};
        manager->DoPopModal(c.target(stacked));
        EXPECT_EQ(ModalNames(*manager), c.left) << c.name;
        while (manager->GetTopModal() != root) manager->PopModal();
        Tick();
    }
    EXPECT_TRUE(log.Has("names the root screen"));
}

// DoPopModal resumes the top modal's clock even when no name matches: the dialog paused by hand
// runs again and stays on top.
TEST_F(WindowManagerTest, DoPopModalResumesTheTopClockEvenWhenNothingMatches) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    dialog->GetClock().Pause();
    manager->DoPopModal("nobody");
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_FALSE(dialog->GetClock().IsPaused());
}

// A timer of a window in the screen stands still while a dialog covers the screen and goes on
// from where it stood when the dialog closes: no burst of missed ticks, no jump of the clock.
TEST_F(WindowManagerTest, ACoveredScreensTimerStandsStillThenResumesWithoutAJump) {
    Win* ticker = Add(root, "ticker", 0, 0, 10, 10);
    int fired = 0;
    ticker->onTimer = [&] { return ++fired, true; };
    TClock& screenClock = TModalWindow::Cast(root)->GetClock();
    // The timer fires at 100 ms, the first time the clock reaches its interval.
    ticker->StartWindowAnimation(100, true, false, false);
    clock.Advance(100);
    Tick();
    EXPECT_EQ(fired, 1);

    // 50 ms into the second interval, the screen clock's time is saved just before the dialog
    // covers the screen and pauses it.
    clock.Advance(50);
    const uint32_t before = screenClock.GetTime();
    PushDialog("dialog", 0, 0, 100, 100);
    // A full second passes under the dialog; the paused screen clock lets the timer fire zero
    // times.
    for (int i = 0; i < 10; ++i) {
        clock.Advance(100);
        Tick();
    }
    EXPECT_EQ(fired, 1);
    manager->DoPopModal("dialog");
    // The screen clock resumes at the saved time, so the 1000 ms under the dialog never count.
    EXPECT_EQ(screenClock.GetTime(), before);
    // 50 + 49 = 99 ms of the interval: still short of 100, no fire.
    clock.Advance(49);
    Tick();
    EXPECT_EQ(fired, 1);
    // The last millisecond completes the 100 ms interval and the timer fires exactly once, not
    // once per missed period.
    clock.Advance(1);
    Tick();
    EXPECT_EQ(fired, 2);
}

// A window never added under a modal has no animation object; starting a timer on it only logs and
// makes none.
TEST_F(WindowManagerTest, AWindowInNoModalHasNoTimer) {
    Win* loose = new Win(journal, "loose");
    EXPECT_EQ(loose->GetWindowAnim(), nullptr);
    loose->StartWindowAnimation(10, true, true, false);
    EXPECT_TRUE(log.Has("lies in no modal window"));
    // The loose window was never handed to a tree, so the test deletes it itself.
    delete loose;
}

// The root screen's task list holds the timer's task; after its window is removed and deleted, the
// next tick drops that task.
TEST_F(WindowManagerTest, ATimerEndsWhenItsWindowGoes) {
    Win* ticker = Add(root, "ticker", 0, 0, 10, 10);
    ticker->onTimer = [] { return true; };
    ticker->StartWindowAnimation(10, true, true, false);
    TTaskList& tasks = TModalWindow::Cast(root)->GetTasks();
    ASSERT_EQ(tasks.Size(), 1u);
    root->RemoveChild(ticker);
    delete ticker;
    clock.Advance(10);
    Tick();
    EXPECT_EQ(tasks.Size(), 0u);
}

// SetFocusChild on a modal not yet pushed only records the child; the push then focuses the dialog
// and passes the focus on, in that order.
TEST_F(WindowManagerTest, AFocusChildTakesTheFocusWhenItsModalGetsIt) {
    Modal* dialog = new Modal(journal, "dialog");
    Win* field = Add(dialog, "field", 0, 0, 10, 10);
    dialog->SetFocusChild(field);
    journal.Clear();
    manager->PushModal(dialog);
    EXPECT_EQ(manager->GetFocusWindow(), field);
    EXPECT_EQ(journal.lines, (Lines{"dialog focus", "field focus"}));
}

// The first SetFocusChild moves the focus because the dialog holds it; once the focus sits on
// "first", the second call only records "second", which takes the focus when the dialog is focused
// again.
TEST_F(WindowManagerTest, SettingAFocusChildMovesTheFocusOnlyWhileTheModalHasIt) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    Win* first = Add(dialog, "first", 0, 0, 10, 10);
    Win* second = Add(dialog, "second", 20, 0, 10, 10);
    dialog->SetFocusChild(first);
    EXPECT_EQ(manager->GetFocusWindow(), first);
    dialog->SetFocusChild(second);
    EXPECT_EQ(manager->GetFocusWindow(), first);
    manager->SetFocusWindow(dialog);
    EXPECT_EQ(manager->GetFocusWindow(), second);
}

// A null focus child and a null focus window both leave no window focused and call no window's
// focus handler.
TEST_F(WindowManagerTest, ClearingTheFocusCallsNobody) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    journal.Clear();
    dialog->SetFocusChild(nullptr);
    EXPECT_EQ(manager->GetFocusWindow(), nullptr);
    manager->SetFocusWindow(nullptr);
    EXPECT_EQ(manager->GetFocusWindow(), nullptr);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(WindowManagerTest, TheTopModalsTasksRunOnEveryTick) {
    // A task that records one entry per run and is ready only in phase 0.
    class Counting final : public TTask {
    public:
        explicit Counting(std::vector<int>& phases) : phases_(phases) {}
        // Comma operator: records the run, then returns true.
        bool DoTask() override { return phases_.push_back(0), true; }
        bool Ready(int phase) override { return phase == 0; }

    private:
        std::vector<int>& phases_;
    };
    std::vector<int> screenRuns, dialogRuns;
    // The screen's task sits on the covered root screen, so only the dialog's task should run.
    TModalWindow::Cast(root)->AddTask(new Counting(screenRuns));
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    dialog->AddTask(new Counting(dialogRuns));
    Tick();
    Tick();
    // Two ticks, two runs of the top modal's task; the covered screen's task never runs.
    EXPECT_EQ(dialogRuns.size(), 2u);
    EXPECT_TRUE(screenRuns.empty());
}

}  // namespace

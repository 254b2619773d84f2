// Windows going away: closing, deleting outright, parents and children closed together, and
// the manager's pointers that must not outlive them. Run under the address sanitizer, a double
// delete or a read of a freed window fails these tests.
#include <gtest/gtest.h>

#include "framework/ui/TLayeredWindow.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The count is of exact matches, so a window deleted twice shows as 2 rather than passing as
// present.
int Count(const Journal& journal, const std::string& line) {
    int n = 0;
    for (const auto& l : journal.lines) n += l == line;
    return n;
}

TEST_F(WindowManagerTest, ClosingAClosedWindowAgainDoesNothing) {
    // After the window is removed from root, it is closed twice and two ticks are run. The journal
    // still shows one deletion.
    Win* w = Add(root, "w", 0, 0, 10, 10);
    root->RemoveChild(w);
    manager->CloseWindow(w);
    manager->CloseWindow(w);
    Tick();
    Tick();
    EXPECT_EQ(Count(journal, "w deleted"), 1);
}

TEST_F(WindowManagerTest, AParentAndItsChildClosedTogetherAreDeletedOnce) {
    struct Case {
        const char* name;
        bool childFirst;
    };
    for (const Case& c : {Case{"child closed first", true}, Case{"parent closed first", false}}) {
        // Each case starts with an empty journal, so the counts cover only that case's windows.
        journal.Clear();
        Win* parent = Add(root, "parent", 0, 0, 100, 100);
        Win* child = Add(parent, "child", 0, 0, 10, 10);
        root->RemoveChild(parent);
        if (c.childFirst) manager->CloseWindow(child);
        manager->CloseWindow(parent);
        if (!c.childFirst) manager->CloseWindow(child);
        Tick();
        EXPECT_EQ(Count(journal, "parent deleted"), 1) << c.name;
        EXPECT_EQ(Count(journal, "child deleted"), 1) << c.name;
        // Once the tick has deleted them, the manager no longer lists the child as closed.
        EXPECT_FALSE(manager->IsClosed(child)) << c.name;
    }
}

TEST_F(WindowManagerTest, DeleteChildrenClosesThemForTheNextEvent) {
    Win* parent = Add(root, "parent", 0, 0, 100, 100);
    Add(parent, "a", 0, 0, 10, 10);
    Add(parent, "b", 0, 0, 10, 10);
    // The children leave the parent at once, but they are deleted only at the next tick.
    parent->DeleteChildren();
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_FALSE(journal.Has("a deleted"));
    Tick();
    EXPECT_TRUE(journal.Has("a deleted"));
    EXPECT_TRUE(journal.Has("b deleted"));
}

TEST_F(WindowManagerTest, AWindowDeletedWhileAttachedLeavesItsParentAndItsLayers) {
    // The window is made with 2 layers. Deleting the child directly, rather than closing it, must
    // remove it from the children and from each layer's list.
    auto* layered = new TLayeredWindow(2);
    root->AddChild(layered, false);
    Win* child = new Win(journal, "child");
    layered->AddChild(child, false);
    delete child;
    EXPECT_TRUE(layered->GetChildren().empty());
    // Selecting a layer walks its list, which no longer holds the deleted child.
    layered->SelectLayer(1);
    layered->SelectLayer(0);
    EXPECT_TRUE(layered->GetChildren().empty());
}

TEST_F(WindowManagerTest, NothingOfTheManagerPointsAtADeletedWindow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* field = Add(dialog, "field", 0, 0, 10, 10);
    dialog->SetFocusChild(field);
    Send(Event(kEventMouseMove, 5, 5));
    // The move to (5, 5) lands inside the field, making it the mouse window. Together with the
    // capture and the focus, the field then holds all three of the manager's pointers.
    ASSERT_EQ(manager->GetMouseWindow(), field);
    manager->SetCapture(field);
    ASSERT_EQ(manager->GetFocusWindow(), field);
    delete field;
    EXPECT_EQ(manager->GetMouseWindow(), nullptr);
    EXPECT_EQ(manager->GetFocusWindow(), nullptr);
    EXPECT_TRUE(manager->GetCaptures().empty());
    EXPECT_EQ(dialog->GetFocusChild(), nullptr);
}

// A focus child of a modal lower on the stack is cleared too, not only the top's.
TEST_F(WindowManagerTest, ADeletedFocusChildIsClearedInEveryStackedModal) {
    Modal* lower = PushDialog("lower", 0, 0, 300, 300);
    Win* field = Add(lower, "field", 0, 0, 10, 10);
    lower->SetFocusChild(field);
    Modal* upper = PushDialog("upper", 0, 0, 100, 100);
    Win* other = Add(upper, "other", 0, 0, 10, 10);
    upper->SetFocusChild(other);
    delete field;
    EXPECT_EQ(lower->GetFocusChild(), nullptr);
    EXPECT_EQ(upper->GetFocusChild(), other);
    // With its focus child gone, the lower modal itself gets the focus once the upper one is
    // popped.
    manager->DoPopModal("upper");
    EXPECT_EQ(manager->GetFocusWindow(), lower);
}

// A stacked modal whose parent is closed goes with it; the stack forgets it instead of keeping a
// freed window on top.
TEST_F(WindowManagerTest, AStackedModalDeletedWithItsParentLeavesTheStack) {
    Modal* lower = PushDialog("lower", 0, 0, 300, 300);
    PushDialog("upper", 0, 0, 100, 100);
    root->RemoveChild(lower);
    delete lower;
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_EQ(manager->GetModals().size(), 1u);
    EXPECT_TRUE(log.Has("was deleted while on the modal stack"));
    // The tick and the click after the deletion must not reach the freed modal.
    Tick();
    Send(Event(kEventLeftDown, 10, 10));
}

TEST_F(WindowManagerTest, HandlersMayCloseTheirOwnWindow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* button = Add(dialog, "button", 0, 0, 50, 50);
    button->takes = {"down"};
    // The handler pops the dialog that holds its own button. The pop takes effect at once, but the
    // button and the dialog are deleted only at the next tick, after the handler has returned.
    button->onMessage = [this](TMessage*) { manager->DoPopModal("dialog"); };
    manager->PostMessage(new TMessage(3, "button", button));
    Send(Event(kEventLeftDown, 10, 10));
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_FALSE(journal.Has("button deleted"));
    Tick();
    EXPECT_TRUE(journal.Has("button deleted"));
    EXPECT_TRUE(journal.Has("dialog deleted"));
}

TEST_F(WindowManagerTest, ATaskCannotRouteEventsOrDrawFromInsideItsPass) {
    class Reentering final : public TTask {
    public:
        explicit Reentering(TWindowManager& manager) : manager_(manager) {}
        // Both calls are made during the manager's task pass. Each is refused and logged rather
        // than run.
        bool DoTask() override {
            manager_.HandleEvent(Event(kEventTick));
            manager_.Draw();
            return false;
        }

    private:
        TWindowManager& manager_;
    };
    TModalWindow::Cast(root)->AddTask(new Reentering(*manager));
    Tick();
    EXPECT_TRUE(log.Has("from inside a task pass ignored"));
    EXPECT_TRUE(log.Has("called from inside a task pass"));
}

TEST(WindowsWithoutAManager, LiveAndDieQuietly) {
    Journal journal;
    // No manager exists here. Each call below must run without one, and deleting the modal deletes
    // its child too, whose line comes last in the journal.
    auto* modal = new Modal(journal, "modal");
    Win* child = new Win(journal, "child");
    modal->AddChild(child, false);
    child->SetSize(10, 10);
    child->SetWindowFlags(0x800);
    modal->SetFocusChild(child);
    child->DeleteChildren();
    modal->SendMessage(new TMessage(1, "modal", nullptr));
    EXPECT_FALSE(child->OnMouseHover({1, 1}));
    delete modal;
    EXPECT_EQ(journal.lines.back(), "child deleted");
}

}  // namespace

// The window tree: flags, covering children, visibility, searches, layers and class identity.
#include <gtest/gtest.h>

#include "framework/ui/TLayeredWindow.h"
#include "framework/ui/TWindowSpider.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Only bits 8 to 15 of the argument reach the window: the last case passes 0xFFFF09FF and reads
// back 0x900, so the low byte and the top two bytes are dropped. The modal cases pass 0 and still
// read kWindowModal | kWindowTakesFocus, so those bits lie outside that byte and keep their
// values.
TEST_F(WindowManagerTest, SetWindowFlagsChangesOnlyTheMiddleByte) {
    struct Case {
        const char* name;
        bool modal;
        uint32_t flags;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a modal keeps its own bits", true, 0, kWindowModal | kWindowTakesFocus},
        {"a modal shown again", true, 0xFFFF0100, kWindowModal | kWindowTakesFocus | kWindowVisible},
        {"a window hidden", false, 0, 0},
        {"a window's low and high bits cannot be set", false, 0xFFFF09FF, 0x900},
    };
    for (const Case& c : cases) {
        // The cast gives both arms of the conditional the common type TWindow*.
        TWindow* w = c.modal ? static_cast<TWindow*>(new Modal(journal, "m")) : new Win(journal, "w");
        root->AddChild(w, false);
        w->SetWindowFlags(c.flags);
        EXPECT_EQ(w->GetWindowFlags(), c.expected) << c.name;
        // Each case detaches and deletes its window, so the next case starts from a bare root.
        root->RemoveChild(w);
        delete w;
    }
}

// A child that declares itself opaque covers its modal while it has the root's size (when
// resized) or the modal's size (when its flags change); the modal's own flag follows.
TEST_F(WindowManagerTest, CoveringChildrenFollowSizesAndFlags) {
    TModalWindow* screen = TModalWindow::Cast(root);
    Win* cover = Add(root, "cover", 0, 0, 800, 600);
    // The right size alone does not cover: the child must also carry kWindowCovers.
    EXPECT_FALSE(screen->IsCoveredBy(cover));
    cover->SetWindowFlags(cover->GetWindowFlags() | kWindowCovers);
    EXPECT_TRUE(screen->IsCoveredBy(cover));
    // The root's own kWindowCovers bit follows whether some child covers it.
    EXPECT_TRUE(root->GetWindowFlags() & kWindowCovers);
    // One pixel narrower than the 800 x 600 root is enough to stop covering.
    cover->SetSize(799, 600);
    EXPECT_FALSE(screen->IsCoveredBy(cover));
    EXPECT_FALSE(root->GetWindowFlags() & kWindowCovers);
    cover->SetSize(800, 600);
    EXPECT_TRUE(screen->IsCoveredBy(cover));
    root->RemoveChild(cover);
    // Removing the covering child clears both the coverage and the root's flag.
    EXPECT_FALSE(screen->IsCoveredBy(cover));
    EXPECT_FALSE(root->GetWindowFlags() & kWindowCovers);
    delete cover;

    Modal* dialog = PushDialog("dialog", 0, 0, 400, 300);
    Win* panel = Add(dialog, "panel", 0, 0, 400, 300);
    // A flag change measures against the dialog's 400 x 300, which the panel fills exactly.
    panel->SetWindowFlags(panel->GetWindowFlags() | kWindowCovers);
    EXPECT_TRUE(dialog->IsCoveredBy(panel));
    // Resizing measures against the root screen, which the panel does not fill.
    panel->SetSize(400, 300);
    EXPECT_FALSE(dialog->IsCoveredBy(panel));
    // A modal covered whole that fills the screen covers the screen in turn.
    dialog->SetSize(800, 600);
    panel->SetSize(800, 600);
    EXPECT_TRUE(dialog->IsCoveredBy(panel));
    EXPECT_TRUE(screen->IsCoveredBy(dialog));
}

TEST_F(WindowManagerTest, VisibilityStopsAtTheModalBoundary) {
    Modal* dialog = PushDialog("dialog", 0, 0, 400, 300);
    Win* panel = Add(dialog, "panel", 0, 0, 100, 100);
    Win* button = Add(panel, "button", 0, 0, 10, 10);
    // Both helpers touch only kWindowVisible and keep every other bit as it was.
    auto hide = [](TWindow* w) { w->SetWindowFlags(w->GetWindowFlags() & ~kWindowVisible); };
    auto show = [](TWindow* w) { w->SetWindowFlags(w->GetWindowFlags() | kWindowVisible); };
    EXPECT_TRUE(button->IsVisible());
    hide(panel);
    EXPECT_FALSE(button->IsVisible());
    show(panel);
    // Hiding the modal itself hides it and everything inside it.
    hide(dialog);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(dialog->IsVisible());
    show(dialog);
    // The screen behind being hidden does not hide the dialog.
    hide(root);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_TRUE(button->IsVisible());
    show(root);
    // A window on the stack that was never added to a tree reports itself hidden, and needs no
    // RemoveChild or delete.
    Win loose(journal, "loose");
    EXPECT_FALSE(loose.IsVisible());
}

TEST_F(WindowManagerTest, SearchesByDepth) {
    Win* panel = Add(root, "panel", 0, 0, 100, 100);
    Win* button = Add(panel, "button", 10, 10, 10, 10);
    // With no depth the search reaches the grandchild; depth 1 sees only direct children, depth 2
    // reaches the grandchild, and depth 0 matches only the window it is called on.
    EXPECT_EQ(root->FindChild("button"), button);
    EXPECT_EQ(root->FindChild("button", 1), nullptr);
    EXPECT_EQ(root->FindChild("button", 2), button);
    EXPECT_EQ(panel->FindChild("panel", 0), panel);
    EXPECT_EQ(panel->FindChild("button", 0), nullptr);
    EXPECT_EQ(root->FindChild("nobody"), nullptr);

    struct Case {
        int depth;
        TWindow* found;
        TPoint local;
    };
    // The point (12, 13) is in root coordinates. It lies in the panel at (12, 13), because the
    // panel sits at the origin, and in the button at (2, 3), because the button sits at (10, 10).
    // Depth -1 finds the button and leaves p as (2, 3). Depth 0 finds nothing and leaves p
    // untouched. Depth 3 is the least depth here that returns the button.
    const Case cases[] = {{-1, button, {2, 3}}, {0, nullptr, {12, 13}}, {2, nullptr, {2, 3}}, {3, button, {2, 3}}};
    for (const Case& c : cases) {
        TPoint p{12, 13};
        EXPECT_EQ(root->FindDeepestChildAt(p, c.depth), c.found) << c.depth;
        EXPECT_EQ(p, c.local) << c.depth;
    }
    // (90, 90) is inside the panel but past the button, which spans 10 to 20, so the deepest hit
    // is the panel.
    TPoint empty{90, 90};
    EXPECT_EQ(root->FindDeepestChildAt(empty, -1), panel);
}

TEST_F(WindowManagerTest, SelectLayerShowsOneLayerAtATime) {
    // Three layers, numbered 0 to 2; a child joins the layer selected when it is added.
    auto* buttons = new TLayeredWindow(3);
    root->AddChild(buttons, false);
    auto child = [&](const char* name) {
        Win* w = new Win(journal, name);
        buttons->AddChild(w, false);
        return w;
    };
    Win* a = child("a");  // layer 0
    buttons->SelectLayer(1);
    Win* b = child("b");
    buttons->SelectLayer(TLayeredWindow::kAllLayers);
    Win* all = child("all");
    // Visible names are joined in the fixed order a, b, all, so "aall" means a and all are shown
    // and b is hidden.
    auto shown = [&] {
        std::string names;
        for (TWindow* w : {a, b, all})
            if (w->GetWindowFlags() & kWindowVisible) names += w->GetName().CStr();
        return names;
    };
    struct Step {
        uint32_t layer;
        std::string shown;
    };
    const Step steps[] = {{2, "all"}, {0, "aall"}, {1, "ball"}, {TLayeredWindow::kAllLayers, "aall"}, {1, "ball"}};
    for (const Step& s : steps) {
        buttons->SelectLayer(s.layer);
        EXPECT_EQ(shown(), s.shown) << s.layer;
    }
    // The same layer again changes nothing, even flags set by hand since.
    a->SetWindowFlags(a->GetWindowFlags() | kWindowVisible);
    buttons->SelectLayer(1);
    EXPECT_EQ(shown(), "aball");
    // With three layers, 3 is out of range: the current layer stays 1 and a message is logged.
    buttons->SelectLayer(3);
    EXPECT_EQ(buttons->GetCurrentLayer(), 1u);
    EXPECT_TRUE(log.Has("layer 3 refused"));
    // A child that leaves is forgotten by every layer.
    buttons->RemoveChild(all);
    delete all;
    // Selecting a layer after the removal must not touch the deleted window; two children remain.
    buttons->SelectLayer(0);
    EXPECT_EQ(buttons->GetChildren().size(), 2u);
}

TEST_F(WindowManagerTest, AddChildMovesAChildAndRefusesLoops) {
    Win* first = Add(root, "first", 0, 0, 100, 100);
    Win* second = Add(root, "second", 0, 0, 100, 100);
    Win* child = Add(first, "child", 0, 0, 10, 10);
    // Adding a window that already has a parent moves it, and the old parent's list empties.
    EXPECT_TRUE(second->AddChild(child, false));
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_TRUE(first->GetChildren().empty());
    // Adding itself, its own parent or the root would make a loop, so all three are refused.
    EXPECT_FALSE(child->AddChild(child, false));
    EXPECT_FALSE(child->AddChild(second, false));
    EXPECT_FALSE(child->AddChild(root, false));
    EXPECT_EQ(second->GetParent(), root);
    EXPECT_TRUE(log.Has("cannot hold itself or a window that holds it"));
}

TEST_F(WindowManagerTest, AChildThatRefusesActivationIsDetachedAgain) {
    class Refusing final : public TWindow {
    public:
        bool OnActivate() override { return false; }
    };
    Win* parent = Add(root, "parent", 0, 0, 100, 100);
    auto* refusing = new Refusing;
    // Activation is asked for; a false OnActivate makes AddChild fail and undo the attach.
    EXPECT_FALSE(parent->AddChild(refusing, true));
    EXPECT_EQ(refusing->GetParent(), nullptr);
    EXPECT_TRUE(parent->GetChildren().empty());
    // Left with no parent after the refusal, the window is still the test's to delete.
    delete refusing;
}

TEST_F(WindowManagerTest, FitToChildrenOnlyGrows) {
    Win* parent = Add(root, "parent", 0, 0, 50, 200);
    Add(parent, "wide", 90, 10, 30, 10);
    // The child's right edge is 90 + 30 = 120, past 50, so the width grows to 120. The child's
    // bottom edge is 20, inside 200, so the height stays.
    parent->FitToChildren();
    EXPECT_EQ(parent->GetRect(), TRect(0, 0, 120, 200));
}

TEST_F(WindowManagerTest, ScreenRectanglesAddUpTheParents) {
    Modal* dialog = PushDialog("dialog", 100, 50, 400, 300);
    Win* panel = Add(dialog, "panel", 10, 20, 100, 100);
    Win* button = Add(panel, "button", -5, 5, 30, 10);
    TRect r;
    button->GetScreenRect(&r);
    // Offsets add up: x is 100 + 10 - 5 = 105 and y is 50 + 20 + 5 = 75, and the 30 x 10 size
    // gives a right of 135 and a bottom of 85.
    EXPECT_EQ(r, TRect(105, 75, 135, 85));
    EXPECT_EQ(button->LocalToScreen({1, 2}), (TPoint{106, 77}));
    EXPECT_EQ(button->ScreenToLocal({106, 77}), (TPoint{1, 2}));
    // The client rectangle is the window's own size at the origin, whatever its position.
    button->GetClientRect(&r);
    EXPECT_EQ(r, TRect(0, 0, 30, 10));
}

TEST_F(WindowManagerTest, ClassIdentityAndCasts) {
    TLayeredWindow layered(1);
    Win plain(journal, "plain");
    struct Case {
        const char* name;
        TWindow* w;
        const char* className;
        bool isModal, isScreen, isLayered;
    };
    const Case cases[] = {
        {"screen", root, "TScreen", true, true, false},
        {"layered", &layered, "TLayeredWindow", false, false, true},
        {"plain", &plain, "TWindow", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.w->GetClassName(), c.className) << c.name;
        // Every class here counts as a kind of TWindow.
        EXPECT_TRUE(c.w->IsKindOf(TWindow::GetCreateFunction())) << c.name;
        EXPECT_EQ(TModalWindow::Cast(c.w) != nullptr, c.isModal) << c.name;
        EXPECT_EQ(TScreen::Cast(c.w) != nullptr, c.isScreen) << c.name;
        EXPECT_EQ(TLayeredWindow::Cast(c.w) != nullptr, c.isLayered) << c.name;
    }
    EXPECT_EQ(TModalWindow::Cast(static_cast<TWindow*>(nullptr)), nullptr);
}

TEST_F(WindowManagerTest, IdsAreUniqueAndPrintedInEightColumns) {
    Win a(journal, "a"), b(journal, "b");
    // Ids follow construction order, one apart.
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
    // "%8x" prints lowercase hex, padded with spaces to eight columns.
    EXPECT_EQ(std::string(a.GetIdString().CStr()), TString::Format("%8x", a.GetId()).CStr());
}

TEST_F(WindowManagerTest, SpidersVisitChildrenInEitherOrderAndCanStop) {
    class Names final : public TWindowSpider {
    public:
        Lines seen;
        // 99 is more than the three children, so the walk is never cut short.
        size_t stopAfter = 99;
        bool Process(TWindow* w) override {
            seen.push_back(w->GetName().CStr());
            // Returning false stops the walk, and ForEachChild then returns false; with stopAfter
            // at 2 it stops after the second name.
            return seen.size() < stopAfter;
        }
    };
    Win* parent = Add(root, "parent", 0, 0, 100, 100);
    for (const char* name : {"one", "two", "three"}) Add(parent, name, 0, 0, 1, 1);
    Names forwards, backwards, stopped;
    EXPECT_TRUE(parent->ForEachChild(forwards, false));
    EXPECT_TRUE(parent->ForEachChild(backwards, true));
    stopped.stopAfter = 2;
    EXPECT_FALSE(parent->ForEachChild(stopped, false));
    // false walks from the last child added to the first; true walks in the order they were added.
    EXPECT_EQ(forwards.seen, (Lines{"three", "two", "one"}));
    EXPECT_EQ(backwards.seen, (Lines{"one", "two", "three"}));
    EXPECT_EQ(stopped.seen, (Lines{"three", "two"}));
}

}  // namespace

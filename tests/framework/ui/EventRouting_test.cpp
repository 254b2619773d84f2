// Platform events into the window manager: which windows see them, in which coordinates, and
// what is left for the scripts.
#include <gtest/gtest.h>

#include "framework/ui/TWindowHoverHook.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The dialog is at (200, 150) and ok at (10, 10) inside it, so (215, 165) is (5, 5) in ok and (15,
// 15) in the dialog. Ok takes nothing, so the press climbs to the dialog after focus. A press at
// (50, 50) still goes to the dialog, at (-150, -100), and never to back.
TEST_F(WindowManagerTest, APressOnADialogNeverReachesTheScreenBehind) {
    Add(root, "back", 0, 0, 800, 600);
    Modal* dialog = PushDialog("dialog", 200, 150, 400, 300);
    Add(dialog, "ok", 10, 10, 100, 30);
    const std::pair<TPoint, Lines> cases[] = {
        {{215, 165}, {"ok down 5,5", "dialog focus", "dialog down 15,15"}},
        {{50, 50}, {"dialog down -150,-100", "dialog focus"}},
    };
    for (const auto& [at, expected] : cases) {
        journal.Clear();
        Send(Event(kEventLeftDown, at.x, at.y));
        EXPECT_EQ(journal.lines, expected) << At(at);
    }
}

// Two overlapping children: the newer is on top and sees the press first; what it leaves goes to
// the older one when that one lies under the point too, else to the parent.
TEST_F(WindowManagerTest, OverlappingChildrenNewestFirstThenTheOlderOneThenTheParent) {
    // takers names the windows whose takes list holds "down", so they handle the press and end its
    // climb.
    struct Case {
        const char* name;
        TPoint at;
        std::set<std::string> takers;
        Lines expected;
    };
    // Newer is at (100, 100), so (150, 150) is (50, 50) in it. Older spans 0 to 199, so it
    // contains (150, 150) but not (250, 250); (50, 50) lies only in older.
    const Case cases[] = {
        {"newest takes it", {150, 150}, {"newer"}, {"newer down 50,50"}},
        {"older one under the point", {150, 150}, {"older"}, {"newer down 50,50", "older down 150,150"}},
        {"neither: the parent", {150, 150}, {}, {"newer down 50,50", "older down 150,150", "parent down 150,150"}},
        {"older one not under the point", {250, 250}, {}, {"newer down 150,150", "parent down 250,250"}},
        {"only the older one there", {50, 50}, {}, {"older down 50,50", "parent down 50,50"}},
    };
    Win* parent = Add(root, "parent", 0, 0, 400, 400);
    Win* older = Add(parent, "older", 0, 0, 200, 200);
    Win* newer = Add(parent, "newer", 100, 100, 200, 200);
    for (const Case& c : cases) {
        // The three windows are shared by all cases, so their takes lists are cleared before each
        // case's takers are set.
        for (Win* w : {parent, older, newer}) w->takes.clear();
        if (c.takers.count("newer")) newer->takes = {"down"};
        if (c.takers.count("older")) older->takes = {"down"};
        journal.Clear();
        Send(Event(kEventLeftDown, c.at.x, c.at.y));
        // The screen takes the focus on every press; only the routing is compared here.
        EXPECT_EQ(journal.lines, c.expected) << c.name;
    }
}

// Hidden is newer and covers the same area as under, but it is not visible, so under gets the
// press. Parent takes it, so the climb ends there.
TEST_F(WindowManagerTest, HiddenChildrenAreNotHitAndTheNewestShownOneIs) {
    Win* parent = Add(root, "parent", 0, 0, 400, 400);
    Add(parent, "under", 0, 0, 100, 100);
    Win* hidden = Add(parent, "hidden", 0, 0, 100, 100);
    hidden->SetWindowFlags(hidden->GetWindowFlags() & ~kWindowVisible);
    parent->takes = {"down"};
    Send(Event(kEventLeftDown, 10, 10));
    EXPECT_EQ(journal.lines, (Lines{"under down 10,10", "parent down 10,10"}));
}

// The button handles the press, yet the dialog is still expected to get the focus, right after the
// button's line.
TEST_F(WindowManagerTest, APressFocusesTheNearestFocusWindowEvenWhenHandled) {
    Modal* dialog = PushDialog("dialog", 100, 100, 300, 200);
    Win* button = Add(dialog, "button", 10, 10, 50, 20);
    button->takes = {"down"};
    manager->SetFocusWindow(nullptr);
    journal.Clear();
    Send(Event(kEventLeftDown, 115, 115));
    EXPECT_EQ(manager->GetFocusWindow(), dialog);
    EXPECT_EQ(journal.lines, (Lines{"button down 5,5", "dialog focus"}));
}

// Each case resets the focus to field and clears the untargeted list, so only what that one event
// posts is compared.
TEST_F(WindowManagerTest, WhatTheModalLeavesIsPostedForTheScripts) {
    Modal* dialog = PushDialog("dialog", 100, 100, 300, 200);
    Win* field = Add(dialog, "field", 10, 10, 50, 20);
    struct Case {
        const char* name;
        TPlatformEvent ev;
        Lines posted;
    };
    const Case cases[] = {
        {"a key with data 0x61", Event(kEventKeyDown, 0, 0, 0x61), {"4 raw:a"}},
        {"the A key", Event(kEventKeyDown, 0, 0, 65, kModShift), {"4 raw:A"}},
        {"a key release", Event(kEventKeyUp, 0, 0, 65), {}},
        {"a character", Event(kEventCharacter, 0, 0, 'x'), {}},
        {"a left release", Event(kEventLeftUp, 300, 300), {"4 mouse:up"}},
        {"a right release", Event(kEventOtherButton, 300, 300, kRightUp), {}},
    };
    for (const Case& c : cases) {
        manager->SetFocusWindow(field);
        untargeted.clear();
        Send(c.ev);
        EXPECT_EQ(untargeted, c.posted) << c.name;
    }
}

// Neither field nor dialog stops the climb at field, so each event reaches both. 0x25 prints as 37
// with kModExtended shown as 8, and 'q' prints as 113.
TEST_F(WindowManagerTest, KeysGoToTheFocusWindowThenClimb) {
    Modal* dialog = PushDialog("dialog", 100, 100, 300, 200);
    Win* field = Add(dialog, "field", 10, 10, 50, 20);
    dialog->takes = {"key", "char"};
    manager->SetFocusWindow(field);
    journal.Clear();
    Send(Event(kEventKeyDown, 0, 0, 0x25, kModExtended));
    Send(Event(kEventCharacter, 0, 0, 'q'));
    EXPECT_EQ(journal.lines, (Lines{"field key 37 8", "dialog key 37 8", "field char 113", "dialog char 113"}));
}

// With no focus window the key goes to the top modal: 'K' is 75, with no modifiers shown as 0.
TEST_F(WindowManagerTest, WithoutAFocusWindowKeysGoToTheTopModal) {
    Modal* dialog = PushDialog("dialog", 100, 100, 300, 200);
    dialog->takes = {"key"};
    manager->SetFocusWindow(nullptr);
    journal.Clear();
    Send(Event(kEventKeyDown, 0, 0, 'K'));
    EXPECT_EQ(journal.lines, (Lines{"dialog key 75 0"}));
}

TEST_F(WindowManagerTest, OtherButtonsAndTheWheelCarryTheirCode) {
    // W is at (10, 20), so (15, 25) is (5, 5) in it. Each line carries the event's own code rather
    // than a position-derived value.
    Win* w = Add(root, "w", 10, 20, 100, 100);
    w->takes = {"button"};
    Send(Event(kEventOtherButton, 15, 25, kWheelForward));
    Send(Event(kEventOtherButton, 15, 25, kRightDown, kModControl));
    EXPECT_EQ(journal.lines, (Lines{"w button 6 5,5", "w button 1 5,5"}));
}

// A capture that lets go in OnMouseLeave gets nothing more; one that keeps its capture gets the
// event in its own coordinates, even outside its rectangle; windows under the pointer see nothing.
TEST_F(WindowManagerTest, CapturesTakeTheMouseWhereverThePointerIs) {
    Add(root, "under", 0, 0, 800, 600);
    struct Case {
        const char* name;
        bool releaseOnLeave;
        TPoint at;
        Lines expected;
        bool stillCaptured;
    };
    // The holder is at (100, 100), so (110, 110) gives (10, 10) and (50, 60) gives (-50, -40).
    // Under covers the whole screen yet is never expected to see anything.
    const Case cases[] = {
        {"inside", false, {110, 110}, {"holder move 10,10"}, true},
        {"outside, kept", false, {50, 60}, {"holder leave", "holder move -50,-40"}, true},
        {"outside, released", true, {50, 60}, {"holder leave"}, false},
    };
    for (const Case& c : cases) {
        Win* holder = Add(root, "holder", 100, 100, 50, 50);
        holder->takes = {"move"};
        holder->releaseOnLeave = c.releaseOnLeave;
        manager->SetCapture(holder);
        journal.Clear();
        Send(Event(kEventMouseMove, c.at.x, c.at.y));
        EXPECT_EQ(journal.lines, c.expected) << c.name;
        EXPECT_EQ(manager->GetCaptures().size(), c.stillCaptured ? 1u : 0u) << c.name;
        // The capture is released even when the holder has already let it go; then the holder is
        // removed and deleted so the next case can add a new one with the same name.
        manager->ReleaseCapture(holder);
        root->RemoveChild(holder);
        delete holder;
    }
}

// Both captures hear the leave in the order they were set; a then releases itself and only b stays
// captured.
TEST_F(WindowManagerTest, LeavingTheWindowTellsEveryCapture) {
    Win* a = Add(root, "a", 0, 0, 10, 10);
    Win* b = Add(root, "b", 20, 0, 10, 10);
    a->releaseOnLeave = true;
    manager->SetCapture(a);
    manager->SetCapture(b);
    journal.Clear();
    Send(Event(kEventMouseLeave));
    EXPECT_EQ(journal.lines, (Lines{"a leave", "b leave"}));
    EXPECT_EQ(manager->GetCaptures(), (std::vector<TWindow*>{b}));
}

// Pushing the dialog releases the capture; the capture's leave is expected to be the first line,
// ahead of whatever the push itself writes.
TEST_F(WindowManagerTest, PushingAModalReleasesTheCaptures) {
    Win* a = Add(root, "a", 0, 0, 10, 10);
    manager->SetCapture(a);
    journal.Clear();
    PushDialog("dialog", 0, 0, 100, 100);
    EXPECT_TRUE(manager->GetCaptures().empty());
    EXPECT_EQ(journal.lines.front(), "a leave");
}

// Hover hook that notes each window name with the point in that window's coordinates, and returns
// true on every call.
class HoverNotes final : public TWindowHoverHook {
public:
    explicit HoverNotes(Lines& lines) : lines_(lines) {}
    bool OnHover(TWindow* w, const TPoint& p) override {
        lines_.push_back(std::string(w->GetName().CStr()) + " " + At(p));
        return true;
    }

private:
    Lines& lines_;
};

// Tip is at (100, 100), so (120, 130) is (20, 30) in it. The hook and the window's own hover
// handler are both expected to see the hover.
TEST_F(WindowManagerTest, HoverReachesTheHoverHookInTheWindowsCoordinates) {
    Add(root, "tip", 100, 100, 50, 50);
    Lines hovered;
    manager->SetHoverHook(new HoverNotes(hovered));
    Send(Event(kEventHover, 120, 130));
    EXPECT_EQ(hovered, (Lines{"tip 20,30"}));
    EXPECT_EQ(journal.lines, (Lines{"tip hover 20,30"}));
}

// Once the inner window closes, the mouse window is expected to be null rather than outer, since
// no new move has come.
TEST_F(WindowManagerTest, TheMouseWindowIsTheDeepestUnderThePointerUntilWindowsChange) {
    Win* outer = Add(root, "outer", 0, 0, 100, 100);
    Win* inner = Add(outer, "inner", 10, 10, 20, 20);
    Send(Event(kEventMouseMove, 15, 15));
    EXPECT_EQ(manager->GetMouseWindow(), inner);
    manager->CloseWindow(inner);
    EXPECT_EQ(manager->GetMouseWindow(), nullptr);
}

// A manager with no modal pushed is expected to take these events without gaining a top modal.
TEST(WindowManager, EventsBeforeAnyModalAreIgnored) {
    TWindowManager bare(std::make_unique<FakeWindowHost>());
    for (uint32_t type : {kEventTick, kEventLeftDown, kEventKeyDown, kEventPaint, kEventCloseRequest})
        bare.HandleEvent(Event(type));
    EXPECT_EQ(bare.GetTopModal(), nullptr);
}

}  // namespace

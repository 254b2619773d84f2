// Messages posted to the window manager: delivery up the tree, the quit message, closed targets,
// messages posted while delivering, and the modal windows' own messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/ui/WindowTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A type 5 message is handled as quit whether or not it has a target. Each one reaches the host as
// quit code 0, and neither the window that takes messages nor the untargeted list sees it.
TEST_F(WindowManagerTest, QuitIsTakenEvenWhenAWindowWouldTakeIt) {
    Win* w = Add(root, "w", 0, 0, 10, 10);
    w->takes = {"message"};
    manager->PostMessage(new TMessage(5, "", w));
    manager->PostMessage(new TMessage(5, "", nullptr));
    Send(Event(kEventMouseMove, 500, 500));
    EXPECT_EQ(host->quits, (std::vector<int>{0, 0}));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(untargeted.empty());
}

// Delivery stops at the first window that takes the message, so the dialog above the panel is
// never offered it. The journal also records the sender, which did not take it.
TEST_F(WindowManagerTest, AMessageClimbsToTheFirstWindowThatTakesIt) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* panel = Add(dialog, "panel", 0, 0, 100, 100);
    Win* button = Add(panel, "button", 0, 0, 10, 10);
    panel->takes = {"message"};
    journal.Clear();
    manager->PostMessage(new TMessage(3, "button", button));
    Tick();
    EXPECT_EQ(journal.lines, (Lines{"button message 3 button", "panel message 3 button"}));
}

// A modal window that nobody below took the message from offers it to its focus child last.
TEST_F(WindowManagerTest, TheModalsFocusChildIsOfferedWhatTheModalDidNotTake) {
    // The order is sender, then the dialog, then the dialog's focus child field, which is offered
    // the message last.
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* sender = Add(dialog, "sender", 0, 0, 10, 10);
    Win* field = Add(dialog, "field", 20, 0, 10, 10);
    dialog->SetFocusChild(field);
    journal.Clear();
    manager->PostMessage(new TMessage(9, "slider", sender));
    Tick();
    EXPECT_EQ(journal.lines, (Lines{"sender message 9 slider", "dialog message 9 slider", "field message 9 slider"}));
}

// Messages queued for a window that is closed, or for a window inside one, are delivered only
// after the deletions, and they go to the focus window instead.
TEST_F(WindowManagerTest, AMessageToAClosedWindowGoesToTheFocusWindow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* doomed = Add(dialog, "doomed", 0, 0, 100, 100);
    Win* inside = Add(doomed, "inside", 0, 0, 10, 10);
    Win* focus = Add(dialog, "focus", 200, 0, 10, 10);
    focus->takes = {"message"};
    manager->SetFocusWindow(focus);
    manager->PostMessage(new TMessage(3, "to the closed one", doomed));
    manager->PostMessage(new TMessage(3, "to a window inside it", inside));
    // The window is removed from its parent before CloseWindow, and its deletion is deferred to
    // the tick, where the journal shows it first.
    dialog->RemoveChild(doomed);
    manager->CloseWindow(doomed);
    journal.Clear();
    Tick();
    EXPECT_EQ(journal.lines, (Lines{"doomed deleted", "inside deleted", "focus message 3 to the closed one",
                                    "focus message 3 to a window inside it"}));
}

// Deleting the window directly, with no close, must still redirect its queued message rather than
// deliver it to freed memory.
TEST_F(WindowManagerTest, AMessageToAWindowDeletedOutrightGoesToTheFocusWindow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* doomed = Add(dialog, "doomed", 0, 0, 100, 100);
    Win* focus = Add(dialog, "focus", 200, 0, 10, 10);
    focus->takes = {"message"};
    manager->SetFocusWindow(focus);
    manager->PostMessage(new TMessage(3, "late", doomed));
    delete doomed;
    journal.Clear();
    Tick();
    EXPECT_EQ(journal.lines, (Lines{"focus message 3 late"}));
}

// Each delivery posts the next type until two more have been posted, and all three go out during
// the one event, not on later ticks.
TEST_F(WindowManagerTest, MessagesPostedWhileDeliveringGoOutInTheSameDrain) {
    Win* w = Add(root, "w", 0, 0, 10, 10);
    w->takes = {"message"};
    int chained = 0;
    w->onMessage = [&](TMessage* msg) {
        if (chained++ < 2) manager->PostMessage(new TMessage(msg->type + 1, "next", w));
    };
    manager->PostMessage(new TMessage(20, "first", w));
    Send(Event(kEventMouseMove, 500, 500));
    EXPECT_EQ(journal.lines, (Lines{"w message 20 first", "w message 21 next", "w message 22 next"}));
}

// The untargeted list shows both messages. Only type 8, which the listener does not take, reaches
// the focus window.
TEST_F(WindowManagerTest, AListenerThatTakesAMessageKeepsItFromTheFocusWindow) {
    class Taker final : public TMessageListener {
    public:
        bool OnMessage(TMessage* msg) override { return msg->type == 7; }
    };
    manager->AddMessageListener(new Taker);
    Win* focus = Add(root, "focus", 0, 0, 10, 10);
    manager->SetFocusWindow(focus);
    manager->PostMessage(new TMessage(7, "taken", nullptr));
    manager->PostMessage(new TMessage(8, "passed on", nullptr));
    journal.Clear();
    Tick();
    EXPECT_EQ(untargeted, (Lines{"7 taken", "8 passed on"}));
    EXPECT_EQ(journal.lines, (Lines{"focus message 8 passed on"}));
}

// A type 1 message whose text names a modal pops every modal above it and that modal itself, here
// third and second. First is left on top with the focus.
TEST_F(WindowManagerTest, CloseMessageClosesTheModalsDownToTheNamedOne) {
    PushDialog("first", 0, 0, 300, 300);
    Modal* second = PushDialog("second", 0, 0, 200, 200);
    PushDialog("third", 0, 0, 100, 100);
    const TString secondId = second->GetIdString();
    manager->PostMessage(new TMessage(1, "second", nullptr));
    journal.Clear();
    Tick();
    ASSERT_EQ(manager->GetModals().size(), 2u);
    EXPECT_STREQ(manager->GetTopModal()->GetName().CStr(), "first");
    EXPECT_EQ(manager->GetFocusWindow(), manager->GetTopModal());
    // Both are deleted at the next event, each telling the scripts once.
    untargeted.clear();
    // The deletions wait for this tick, and each deleted modal sends one type 6 message carrying
    // its id text.
    Tick();
    EXPECT_TRUE(journal.Has("second deleted"));
    EXPECT_TRUE(journal.Has("third deleted"));
    const auto sixes =
        std::count_if(untargeted.begin(), untargeted.end(), [](const std::string& s) { return s[0] == '6'; });
    EXPECT_EQ(sixes, 2);
    EXPECT_NE(std::find(untargeted.begin(), untargeted.end(), std::string("6 ") + secondId.CStr()), untargeted.end());
}

// The id text is the id in hex, padded with spaces to 8 characters. The destroy message must
// appear once even across two ticks.
TEST_F(WindowManagerTest, EachDestroyedModalSaysSoOnceWithItsIdText) {
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    const std::string id = dialog->GetIdString().CStr();
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(id, TString::Format("%8x", dialog->GetId()).CStr());
    manager->PopModal();
    untargeted.clear();
    Tick();
    Tick();
    EXPECT_EQ(untargeted, (Lines{"6 " + id}));
}

// Character 13 goes to the field and then its dialog as a key. After that, a type 2 message with
// empty text goes to the field first and then the dialog.
TEST_F(WindowManagerTest, EnterInAModalIsTheDefaultActionFromTheFocusWindow) {
    Modal* dialog = PushDialog("dialog", 0, 0, 300, 300);
    Win* field = Add(dialog, "field", 0, 0, 10, 10);
    manager->SetFocusWindow(field);
    journal.Clear();
    Send(Event(kEventCharacter, 0, 0, 13));
    EXPECT_EQ(journal.lines, (Lines{"field char 13", "dialog char 13", "field message 2 ", "dialog message 2 "}));
}

// A window with no parent that sends a message has no one to deliver it to, so the message is
// dropped. A posted message that no window takes shows up only in the untargeted list.
TEST_F(WindowManagerTest, MessagesWithoutAnyTakerAreDeleted) {
    Win* loose = new Win(journal, "loose");
    loose->SendMessage(new TMessage(3, "nobody above", nullptr));
    delete loose;
    manager->PostMessage(new TMessage(3, "nobody takes it", nullptr));
    Tick();
    EXPECT_EQ(untargeted, (Lines{"3 nobody takes it"}));
}

}  // namespace

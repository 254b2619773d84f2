// A modal window that leaves the stack by being deleted rather than popped: a dialog whose command
// destroys it, or a covered dialog destroyed with the one over it. The screen that comes back on
// top must work as after a pop: it has the keys, its timers run and the scripts work in it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/ui/TTextEdit.h"
#include "tests/framework/ui/TextWidgetTestSupport.h"

namespace {

class ModalLeftTheStackTest : public TextWidgetTest {
protected:
    void SetUp() override {
        TextWidgetTest::SetUp();
        // The script serves the buttons' commands as the game's main loop does.
        Lua("return function() while true do WaitForMessage() end end");
        screen = PushDialog("screen", 0, 0, 800, 600);
        manager->DoLuaString(screen, "MakeDialog{ TextEdit{ name = 'field', x = 100, y = 100, w = 200, h = 30 } }");
        field = TTextEdit::Cast(root->FindChild("field"));
        ASSERT_NE(field, nullptr);
        screen->SetFocusChild(field);
    }
    // The texts the field showed over a blink period, a tick every 100 ms.
    std::set<std::string> ShownOverABlink() {
        std::set<std::string> shown;
        for (uint32_t t = 0; t < TTextEdit::kBlinkPeriod; t += 100) {
            clock.Advance(100);
            Tick();
            shown.insert(field->GetShownText().CStr());
        }
        return shown;
    }

    Modal* screen = nullptr;
    TTextEdit* field = nullptr;
};

TEST_F(ModalLeftTheStackTest, TheScreenBelowWorksAsAfterAPop) {
    struct Case {
        const char* what;
        bool covered;
    };
    const Case cases[] = {
        {"a dialog destroyed from its own command", false},
        {"a covered dialog destroyed without a pop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.covered) Lua("PushModal('covered'); MakeDialog{ name = 'covered' }");
        Lua("PushModal('dialog'); MakeDialog{ name = 'dialog', Button{ name = 'close', x = 0, y = 0, w = 20, h = 20,"
            " command = function() DestroyWindow('dialog') end } }");
        // The one under the dialog goes, and the dialog with it.
        if (c.covered)
            Lua("DestroyWindow('covered')");
        else
            Click(5, 5);
        Tick();
        ASSERT_EQ(manager->GetTopModal(), screen);
        EXPECT_EQ(manager->GetFocusWindow(), field) << "the screen's field has the keys";
        EXPECT_EQ(ShownOverABlink(), (std::set<std::string>{"", "<cursor>"})) << "its clock runs";
        EXPECT_EQ(Eval("SetLabel('field', 'Zed')"), "nil");
        EXPECT_EQ(std::string(field->GetText().CStr()), "Zed") << "the scripts work in it";
        EXPECT_FALSE(log.Has("there is no current window"));
        field->SetText("");
    }
}

// A dialog whose field has the keys opens a nested dialog from a button's command, as DoModal does;
// the nested dialog's button destroys a dialog by name. Destroying itself, it leaves the dialog
// below on top with the keys in its field again; destroying the dialog below, it goes with it and
// the screen comes back.
TEST_F(ModalLeftTheStackTest, ANestedDialogThatDestroysItselfOrTheDialogBelow) {
    WriteAsset("scripts/nested.lua",
               "MakeDialog{ name = 'nested', Button{ name = 'destroy', x = 0, y = 0, w = 20, h = 20,"
               " command = function() DestroyWindow(gDestroyed) end } }");
    Lua("PushModal('outer'); MakeDialog{ name = 'outer',"
        " TextEdit{ name = 'outerField', x = 100, y = 200, w = 200, h = 30 },"
        " Button{ name = 'open', x = 0, y = 0, w = 20, h = 20, command = function() DoModal('scripts/nested.lua') end "
        "} }");
    TWindow* outer = manager->GetTopModal();
    TTextEdit* outerField = TTextEdit::Cast(outer->FindChild("outerField"));
    ASSERT_NE(outerField, nullptr);
    Click(150, 215);
    ASSERT_EQ(manager->GetFocusWindow(), outerField);
    Send(Event(kEventCharacter, 0, 0, 'a'));

    Lua("gDestroyed = 'nested'");
    Click(5, 5);
    ASSERT_EQ(manager->GetTopModal()->GetName(), TString("nested"));
    Click(5, 5);
    Tick();
    Tick();
    ASSERT_EQ(manager->GetTopModal(), outer);
    EXPECT_EQ(manager->GetFocusWindow(), outerField) << "the outer dialog's field has the keys again";
    Send(Event(kEventCharacter, 0, 0, 'b'));
    EXPECT_EQ(std::string(outerField->GetText().CStr()), "ab");

    Lua("gDestroyed = 'outer'");
    Click(5, 5);
    ASSERT_EQ(manager->GetTopModal()->GetName(), TString("nested"));
    Click(5, 5);
    Tick();
    Tick();
    EXPECT_EQ(manager->GetTopModal(), screen) << "both dialogs went";
    EXPECT_EQ(manager->GetModals().size(), 2u);
    EXPECT_FALSE(log.Has("there is no current window"));
}

}  // namespace

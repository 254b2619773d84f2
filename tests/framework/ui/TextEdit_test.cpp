// Text fields typed into, as sequences of characters and keys over a dialog of three fields made
// by a script: limits, cursor keys, Tab and Enter, what is refused, how typed mark-up shows, the
// blinking cursor, password stars and pasting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/TTextGraphic.h"
#include "framework/ui/TTextEdit.h"
#include "platform/window/Clipboard.h"
#include "platform/window/VideoSession.h"
#include "tests/framework/ui/TextWidgetTestSupport.h"

namespace {

// Global because RecordingEdit is built by a factory that takes no arguments.
std::vector<std::string> gEdits;

// Notes every edit it is asked about as "name kind character".
class RecordingEdit : public TTextEdit {
public:
    static TWindow* Create() { return new RecordingEdit; }
    // Records the request, then defers to the base field, so the field behaves as a plain
    // TTextEdit.
    bool OnEdit(int kind, int character) override {
        gEdits.push_back(std::string(GetName().CStr()) + " " + std::to_string(kind) + " " + std::to_string(character));
        return TTextEdit::OnEdit(kind, character);
    }
};

class TextEditTest : public TextWidgetTest {
protected:
    void SetUp() override {
        TextWidgetTest::SetUp();
        gEdits.clear();
        ASSERT_TRUE(manager->RegisterWindowType("RecEdit", &RecordingEdit::Create));
        dialog = PushDialog("dialog", 0, 0, 400, 300);
        // Three recording fields: f1 holds at most 3 characters and starts as "ab", f2 ignores
        // '-', f3 is a password field; "ok" is the default button.
        manager->DoLuaString(dialog, "MakeDialog{ RecEdit{ name = 'f1', y = 0, w = 200, h = 30, length = 3, label = 'ab' },"
                                     " RecEdit{ name = 'f2', y = 40, w = 200, h = 30, ignore = '-' },"
                                     " RecEdit{ name = 'f3', y = 80, w = 200, h = 30, password = true },"
                                     " Button{ name = 'ok', default = true, x = 300, w = 20, h = 20 } }");
        for (const char* name : {"f1", "f2", "f3"}) {
            fields.push_back(TTextEdit::Cast(root->FindChild(name)));
            ASSERT_NE(fields.back(), nullptr) << name;
        }
        // Drops what building the dialog recorded, so each test sees only its own events.
        journal.Clear();
        untargeted.clear();
    }
    // Keys and characters come as the pump sends them: with no pointer position, at (0, 0), where
    // the first field lies.
    void Type(const std::string& text) {
        // The cast to uint8_t keeps bytes above 0x7F positive instead of sign-extending the char.
        for (char c : text) Send(Event(kEventCharacter, 0, 0, uint8_t(c)));
    }
    void Key(uint32_t key, uint32_t modifiers = 0) { Send(Event(kEventKeyDown, 0, 0, key, modifiers)); }
    // Moves time on to that phase of the blink period (counted from when the fields were made)
    // and lets the field show it.
    void BlinkPhase(TTextEdit* field, uint32_t phase) {
        const uint32_t period = TTextEdit::kBlinkPeriod;
        // The forward distance from the current phase to the wanted one, wrapping at the period;
        // for example, with the elapsed time 300 into the period and phase 100 wanted, the step is
        // period - 200, reaching phase 100 in the next period. Time never goes back, and the same
        // phase gives 0.
        const uint32_t step = (phase + period - elapsed % period) % period;
        clock.Advance(step);
        elapsed += step;
        field->OnTimer();
    }
    static std::string Text(const TTextEdit* field) { return field->GetText().CStr(); }
    static std::string Shown(const TTextEdit* field) { return field->GetShownText().CStr(); }

    Modal* dialog = nullptr;
    std::vector<TTextEdit*> fields;
    uint32_t elapsed = 0;
};

// The dialog's fields share one group in creation order; destroying f2 and ticking removes it from
// the group.
TEST_F(TextEditTest, TheFieldsOfADialogShareOneGroupInTheirOrder) {
    ASSERT_NE(fields[0]->GetGroup(), nullptr);
    EXPECT_EQ(*fields[0]->GetGroup(), (TTextEdit::Group{fields[0], fields[1], fields[2]}));
    EXPECT_EQ(fields[2]->GetGroup(), fields[0]->GetGroup());
    Lua("DestroyWindow('f2')");
    Tick();
    EXPECT_EQ(*fields[0]->GetGroup(), (TTextEdit::Group{fields[0], fields[2]}));
}

// With label lookup on, the label 'greeting' is still taken as written; f1's cursor sits after its
// starting text "ab", at 2.
TEST_F(TextEditTest, TheLabelIsTheStartingTextAsWritten) {
    manager->SetLabelLookup(true);
    manager->DoLuaString(dialog, "MakeDialog{ TextEdit{ name = 'named', y = 120, w = 200, h = 30, label = 'greeting' } }");
    EXPECT_EQ(Text(TTextEdit::Cast(root->FindChild("named"))), "greeting");
    EXPECT_TRUE(manager->IsLabelLookup());
    EXPECT_EQ(fields[0]->GetCursor(), 2);
}

// 'c' fills f1 to its length of 3 and 'd' is refused; only the taken character gives a notice.
TEST_F(TextEditTest, AFourthCharacterInAFieldOfThreeIsRefused) {
    manager->SetFocusWindow(fields[0]);
    Type("cd");
    EXPECT_EQ(Text(fields[0]), "abc");
    EXPECT_EQ(gEdits, (std::vector<std::string>{"f1 0 99", "f1 0 100", "f1 5 100"}));
    EXPECT_EQ(untargeted, (std::vector<std::string>{"7 f1"}));
}

TEST_F(TextEditTest, CursorKeysAndDeletionAtBothEnds) {
    manager->SetFocusWindow(fields[1]);
    Type("abc");
    gEdits.clear();
    struct Step {
        const char* what;
        uint32_t type;
        uint32_t code;
        const char* text;
        int cursor;
        const char* edit;  // the last edit asked about
    };
    const Step steps[] = {
        {"right at the end", kEventKeyDown, 39, "abc", 3, "f2 5 0"},
        {"delete at the end", kEventKeyDown, 46, "abc", 3, "f2 5 0"},
        {"left", kEventKeyDown, 37, "abc", 2, "f2 1 0"},
        {"delete", kEventKeyDown, 46, "ab", 2, "f2 1 0"},
        {"backspace", kEventCharacter, 8, "a", 1, "f2 1 8"},
        {"left", kEventKeyDown, 37, "a", 0, "f2 1 0"},
        {"left at the start", kEventKeyDown, 37, "a", 0, "f2 5 0"},
        {"backspace at the start", kEventCharacter, 8, "a", 0, "f2 5 8"},
        {"delete at the start", kEventKeyDown, 46, "", 0, "f2 5 8"},
        {"right on nothing", kEventKeyDown, 39, "", 0, "f2 5 0"},
    };
    // Each key goes to the focused f2; its text, cursor and last recorded edit are checked after
    // every step.
    for (const Step& s : steps) {
        Send(Event(s.type, 0, 0, s.code));
        EXPECT_EQ(Text(fields[1]), s.text) << s.what;
        EXPECT_EQ(fields[1]->GetCursor(), s.cursor) << s.what;
        ASSERT_FALSE(gEdits.empty()) << s.what;
        EXPECT_EQ(gEdits.back(), s.edit) << s.what;
    }
    // Backspace at the start is refused by the base field, so it climbs on: not a taken key.
    EXPECT_TRUE(journal.Has("dialog char 8"));
}

TEST_F(TextEditTest, TabMovesToTheNextFieldAndWrapsToTheFirst) {
    // Tab moves on in group order, and from the last field back to the first.
    const std::pair<int, int> moves[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& [from, to] : moves) {
        manager->SetFocusWindow(fields[size_t(from)]);
        Type("\t");
        EXPECT_EQ(manager->GetFocusWindow(), fields[size_t(to)]) << from;
    }
    EXPECT_EQ(gEdits.back(), "f3 3 9");
    // Tab moves the focus without a change notice.
    EXPECT_TRUE(untargeted.empty());
}

TEST_F(TextEditTest, TabInAFieldOutsideAnyDialogIsLeftAlone) {
    // A field outside any dialog has no group, so it refuses Tab and the focus stays where it was.
    TTextEdit loose;
    manager->SetFocusWindow(fields[0]);
    EXPECT_FALSE(loose.OnChar('\t'));
    EXPECT_EQ(manager->GetFocusWindow(), fields[0]);
    EXPECT_EQ(loose.GetGroup(), nullptr);
}

// A key a field leaves climbs to the dialog; the first field, at the corner where the pump puts
// every key, never sees it.
TEST_F(TextEditTest, KeysAFieldLeavesNeverReachTheFieldAtTheCorner) {
    // Full, the first field would still take a backspace, and then a character again.
    fields[0]->SetText("abc");
    // A field of length 2: typing "xyz" into it keeps "xy" and leaves the 'z' for the dialog.
    manager->DoLuaString(dialog, "MakeDialog{ RecEdit{ name = 'short', y = 120, w = 200, h = 30, length = 2 } }");
    TTextEdit* full = TTextEdit::Cast(root->FindChild("short"));
    ASSERT_NE(full, nullptr);
    struct Step {
        const char* what;
        TTextEdit* focused;
        const char* typed;
        TTextEdit* focusAfter;
    };
    const Step steps[] = {
        {"backspace in an empty field", fields[1], "\b", fields[1]},
        {"a key past a full field's length", full, "xyz", full},
        {"tab to the next field", fields[1], "\t", fields[2]},
    };
    for (const Step& s : steps) {
        manager->SetFocusWindow(s.focused);
        Type(s.typed);
        // Whatever the focused field refuses, the first field at (0, 0) never receives it and
        // keeps "abc".
        EXPECT_EQ(Text(fields[0]), "abc") << s.what;
        EXPECT_EQ(manager->GetFocusWindow(), s.focusAfter) << s.what;
    }
    EXPECT_EQ(Text(full), "xy");
    EXPECT_TRUE(journal.Has("dialog char 8"));
}

TEST_F(TextEditTest, EnterReachesTheDefaultButton) {
    manager->SetFocusWindow(fields[1]);
    // Enter in f2 reaches the dialog as a message from the default button "ok".
    Type("\r");
    EXPECT_EQ(gEdits.back(), "f2 2 13");
    EXPECT_TRUE(journal.Has("dialog message 3 ok"));
}

TEST_F(TextEditTest, BytesBeyondAsciiOnlyInPasswordFieldsAndIgnoredCharactersStillTell) {
    manager->SetFocusWindow(fields[1]);
    // f2 keeps only the 'a': the byte above ASCII and the control byte are refused, and the
    // ignored '-' is dropped but still gives a notice.
    Type("a\xE9-\x01");
    EXPECT_EQ(Text(fields[1]), "a");
    // The ignored "-" was taken, so it tells; the others were not.
    EXPECT_EQ(untargeted, (std::vector<std::string>{"7 f2", "7 f2"}));
    manager->SetFocusWindow(fields[2]);
    Type("\xE9x");
    // A password field takes the byte above ASCII.
    EXPECT_EQ(Text(fields[2]), "\xE9x");
}

TEST_F(TextEditTest, TypedMarkUpShowsAsTypedWithTheCursorInPlace) {
    manager->SetFocusWindow(fields[1]);
    Type("a\\");
    BlinkPhase(fields[1], 401);
    // The shown text doubles the typed backslash and escapes '<', so typed mark-up stays literal;
    // the cursor, shown at phase 401, is the only real tag.
    EXPECT_EQ(Shown(fields[1]), "a\\\\<cursor>");
    Type("<b>x");
    // Moves the cursor back one place, between "<b>" and "x".
    Key(37);
    BlinkPhase(fields[1], 401);
    EXPECT_EQ(Text(fields[1]), "a\\<b>x");
    EXPECT_EQ(Shown(fields[1]), "a\\\\\\<b><cursor>x");
    // One line of plain characters: nothing of it became a tag but the cursor.
    const TTextGraphic* graphic = fields[1]->GetTextGraphic();
    ASSERT_EQ(graphic->GetLineCount(), 1);
    int cursors = 0;
    for (const TTextRun& run : graphic->GetLine(0).runs) {
        EXPECT_FALSE(run.bold);
        cursors += run.cursor ? 1 : 0;
    }
    EXPECT_EQ(cursors, 1);
}

TEST_F(TextEditTest, TheCursorBlinksOnlyInTheFocusedField) {
    manager->SetFocusWindow(fields[0]);
    // The cursor shows from phase 401 to 799 and is hidden at 0 and 400.
    const std::pair<uint32_t, const char*> phases[] = {{0, "ab"}, {400, "ab"}, {401, "ab<cursor>"}, {799, "ab<cursor>"}};
    for (const auto& [phase, shown] : phases) {
        BlinkPhase(fields[0], phase);
        EXPECT_EQ(Shown(fields[0]), shown) << phase;
    }
    manager->SetFocusWindow(fields[1]);
    // Once the focus moves away, the next timer call hides the cursor in the field that lost it.
    fields[0]->OnTimer();
    EXPECT_EQ(Shown(fields[0]), "ab");
}

TEST_F(TextEditTest, PasswordFieldsShowAStarPerByteAroundTheCursor) {
    manager->SetFocusWindow(fields[2]);
    Type("ab\xE9");
    Key(37);
    BlinkPhase(fields[2], 500);
    // One star for each byte, the byte above ASCII included, with the cursor one place from the
    // end after the move back.
    EXPECT_EQ(Shown(fields[2]), "**<cursor>*");
    EXPECT_EQ(Text(fields[2]), "ab\xE9");
    BlinkPhase(fields[2], 100);
    EXPECT_EQ(Shown(fields[2]), "***");
}

TEST_F(TextEditTest, PastingCutsFiltersAndKeepsTheFieldWhenNothingIsLeft) {
    platform::VideoSession video;
    // The clipboard calls below need an open video session.
    ASSERT_TRUE(video.IsOpen()) << video.Error();
    // A field of length 4 starting with "old".
    manager->DoLuaString(dialog, "MakeDialog{ RecEdit{ name = 'paste', y = 120, w = 200, h = 30, length = 4, label = 'old' } }");
    TTextEdit* field = TTextEdit::Cast(root->FindChild("paste"));
    ASSERT_NE(field, nullptr);
    manager->SetFocusWindow(field);
    struct Case {
        std::string clipboard;
        uint32_t key, modifiers;
        const char* text;
    };
    // The first paste replaces "old" with the text up to the line break; a paste of only refused
    // bytes or of nothing keeps the field as it is; a megabyte of 'x' is cut to the 4-character
    // length; the same key without Control pastes nothing.
    const Case cases[] = {
        {"ab\r\ncd", 86, kModControl, "ab"},
        {"\xE9", 86, kModControl, "ab"},
        {"", 45, kModShift, "ab"},
        {std::string(1 << 20, 'x'), 45, kModShift, "xxxx"},
        {"wxyz", 86, 0, "xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.substr(0, 8));
        ASSERT_TRUE(platform::SetClipboardText(c.clipboard));
        Key(c.key, c.modifiers);
        EXPECT_EQ(Text(field), c.text);
    }
    // After the last paste the cursor is at the end of the 4 characters.
    EXPECT_EQ(field->GetCursor(), 4);
    EXPECT_EQ(gEdits.back(), "paste 4 0");
}

}  // namespace

namespace {

// While armed, its hook empties the text before letting a cursor move or a deletion go ahead, as
// a field that removes a hint on the first key does.
class EmptyingEdit : public TTextEdit {
public:
    static TWindow* Create() { return new EmptyingEdit; }
    bool OnEdit(int kind, int character) override {
        // Empties the text before the base field acts on the move or deletion it is asked about.
        if (armed && kind == kEditMoveOrDelete) SetText("");
        return TTextEdit::OnEdit(kind, character);
    }
    bool armed = false;
};

TEST_F(TextEditTest, DeletingAndPastingTellThatTheTextChanged) {
    platform::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.Error();
    manager->SetFocusWindow(fields[1]);
    Type("abc");
    untargeted.clear();
    // Moving the cursor back one place gives no notice; deleting the 'c' after it gives one.
    Key(37);
    Key(46);
    EXPECT_EQ(Text(fields[1]), "ab");
    EXPECT_EQ(untargeted, (std::vector<std::string>{"7 f2"})) << "the delete tells, the cursor move does not";
    untargeted.clear();
    // With the cursor now at the end, delete removes nothing and gives no notice.
    Key(46);
    EXPECT_TRUE(untargeted.empty()) << "nothing after the cursor: nothing changed";

    ASSERT_TRUE(platform::SetClipboardText("xy"));
    // Pasting "xy" replaces "ab" and gives one notice.
    Key(86, kModControl);
    EXPECT_EQ(Text(fields[1]), "xy");
    EXPECT_EQ(untargeted, (std::vector<std::string>{"7 f2"}));
    untargeted.clear();
    // Pasting "xy" over "xy" changes nothing; the line-break clipboard then leaves nothing to
    // paste.
    Key(86, kModControl);
    ASSERT_TRUE(platform::SetClipboardText("\r\n"));
    Key(45);
    EXPECT_EQ(Text(fields[1]), "xy");
    EXPECT_TRUE(untargeted.empty()) << "the same text again, or nothing to paste: nothing changed";
}

// The cursor is read after the hook, which may have emptied the text: nothing is removed or
// moved outside the text.
TEST_F(TextEditTest, KeysAfterAHookThatEmptiedTheTextStayInsideIt) {
    ASSERT_TRUE(manager->RegisterWindowType("EmptyingEdit", &EmptyingEdit::Create));
    manager->DoLuaString(dialog, "MakeDialog{ EmptyingEdit{ name = 'hinted', y = 120, w = 200, h = 30, label = 'hint' } }");
    auto* field = static_cast<EmptyingEdit*>(TTextEdit::Cast(root->FindChild("hinted")));
    ASSERT_NE(field, nullptr);
    manager->SetFocusWindow(field);
    struct Case {
        const char* what;
        uint32_t type, code;
    };
    const Case cases[] = {{"backspace", kEventCharacter, 8}, {"left", kEventKeyDown, 37}, {"right", kEventKeyDown, 39}};
    // Each case resets the text to "hint" with the hook disarmed, moves the cursor inside it, then
    // arms the hook so the key finds the text emptied and must leave it empty with the cursor at
    // 0.
    for (const Case& c : cases) {
        field->armed = false;
        field->SetText("hint");
        Key(37);
        field->armed = true;
        Send(Event(c.type, 0, 0, c.code));
        EXPECT_EQ(Text(field), "") << c.what;
        EXPECT_EQ(field->GetCursor(), 0) << c.what;
    }
}

}  // namespace

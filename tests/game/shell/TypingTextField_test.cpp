// The typing field over a dialog made by a script: a hinted field that shows the dialog's OK
// button only while it holds text, and a plain one; what each key does to the text, the button
// and the typewriter sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/TRandom.h"
#include "game/shell/TCustomTextEdit.h"
#include "tests/framework/ui/TextWidgetTestSupport.h"

namespace {

std::vector<std::string> gSounds;

// Notes the sounds it would play.
class ListeningField : public TCustomTextEdit {
public:
    static TWindow* Create() { return new ListeningField; }

protected:
    void PlayTypingSound(const TString& name) override { gSounds.push_back(name.CStr()); }
};

class TypingFieldTest : public TextWidgetTest {
protected:
    void SetUp() override {
        TextWidgetTest::SetUp();
        gSounds.clear();
        ASSERT_TRUE(manager->RegisterWindowType("TypingField", &ListeningField::Create));
        dialog = PushDialog("dialog", 0, 0, 400, 300);
        manager->DoLuaString(dialog,
                             "MakeDialog{ TypingField{ name = 'plain', y = 40, w = 200, h = 30, length = 16, label = 'ab' },"
                             " Button{ name = 'ok', x = 300, w = 20, h = 20 } }");
        MakeHinted();
        plain = TCustomTextEdit::Cast(root->FindChild("plain"));
        ok = root->FindChild("ok");
        ASSERT_NE(hinted, nullptr);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(ok, nullptr);
    }
    void MakeHinted() {
        manager->DoLuaString(dialog, "MakeDialog{ TypingField{ name = 'hinted', y = 0, w = 200, h = 30, length = 3,"
                                     " clearinitial = true, enablewindow = 'ok', label = 'Name' } }");
        hinted = TCustomTextEdit::Cast(root->FindChild("hinted"));
    }
    void Type(const std::string& text) {
        for (char c : text) Send(Event(kEventCharacter, kRestX, kRestY, uint8_t(c)));
    }
    void Key(uint32_t key) { Send(Event(kEventKeyDown, kRestX, kRestY, key)); }
    void ClickOnField(const TWindow* field) {
        TRect r;
        field->GetScreenRect(&r);
        Click(r.left + 5, r.top + 5);
    }
    bool OkShown() const { return (ok->GetWindowFlags() & kWindowVisible) != 0; }
    static std::string Text(const TTextEdit* field) { return field->GetText().CStr(); }
    static constexpr int kRestX = 350, kRestY = 250;
    static constexpr uint32_t kBackspace = 8, kKeyLeft = 37, kKeyRight = 39;

    Modal* dialog = nullptr;
    TCustomTextEdit* hinted = nullptr;
    TCustomTextEdit* plain = nullptr;
    TWindow* ok = nullptr;
};

TEST_F(TypingFieldTest, TheFirstKeyRemovesTheHintAndIsTyped) {
    EXPECT_EQ(Text(hinted), "Name");
    EXPECT_FALSE(hinted->IsCleared());
    manager->SetFocusWindow(hinted);
    Type("J");
    EXPECT_EQ(Text(hinted), "J");
    EXPECT_EQ(hinted->GetCursor(), 1);
    EXPECT_TRUE(OkShown());
    EXPECT_EQ(gSounds.size(), 1u);
}

TEST_F(TypingFieldTest, TheFirstClickOnlyRemovesTheHint) {
    ClickOnField(hinted);
    EXPECT_EQ(Text(hinted), "");
    EXPECT_TRUE(hinted->IsCleared());
    // An empty field has nothing to confirm.
    EXPECT_FALSE(OkShown());
    manager->SetFocusWindow(hinted);
    Type("Jo");
    ClickOnField(hinted);
    EXPECT_EQ(Text(hinted), "Jo");
}

TEST_F(TypingFieldTest, AFieldWithoutTheHintKeepsItsStartingText) {
    EXPECT_TRUE(plain->IsCleared());
    manager->SetFocusWindow(plain);
    Type("c");
    EXPECT_EQ(Text(plain), "abc");
}

// The hint goes on any first key; a key that would move over or delete part of it then has
// nothing left to work on and leaves an empty field with the cursor at its start.
TEST_F(TypingFieldTest, AFirstKeyThatIsNoCharacterLeavesAnEmptyField) {
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t code;
    };
    const Case cases[] = {
        {"backspace", kEventCharacter, kBackspace},
        {"left", kEventKeyDown, kKeyLeft},
        {"right", kEventKeyDown, kKeyRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hinted field for each case.
        manager->DoLuaString(dialog, "DestroyWindow('hinted')");
        Tick();
        MakeHinted();
        ASSERT_NE(hinted, nullptr);
        manager->SetFocusWindow(hinted);
        Send(Event(c.type, kRestX, kRestY, c.code));
        EXPECT_EQ(Text(hinted), "");
        EXPECT_EQ(hinted->GetCursor(), 0);
        EXPECT_FALSE(OkShown());
        Type("xy");
        EXPECT_EQ(Text(hinted), "xy");
        EXPECT_EQ(hinted->GetCursor(), 2);
    }
}

TEST_F(TypingFieldTest, ARefusedCharacterPlaysNoSound) {
    manager->SetFocusWindow(hinted);
    // The fourth is over the field's length; a control character and a byte above 127 are never
    // taken.
    Type("abcd");
    Type("\x01\xE9");
    EXPECT_EQ(Text(hinted), "abc");
    EXPECT_EQ(gSounds.size(), 3u);
}

TEST_F(TypingFieldTest, TheOkButtonFollowsTheFirstAndLastCharacter) {
    manager->SetFocusWindow(hinted);
    struct Step {
        uint32_t character;
        const char* text;
        bool shown;
    };
    const Step steps[] = {
        {'a', "a", true}, {kBackspace, "", false}, {'a', "a", true}, {'b', "ab", true},
        {kBackspace, "a", true}, {kBackspace, "", false}, {kBackspace, "", false},
    };
    for (const Step& s : steps) {
        Send(Event(kEventCharacter, kRestX, kRestY, s.character));
        EXPECT_EQ(Text(hinted), s.text);
        EXPECT_EQ(OkShown(), s.shown) << "after " << s.character << " the text is \"" << s.text << '"';
    }
}

// The sounds are drawn from the field's own generator, which starts from a fixed seed.
TEST_F(TypingFieldTest, EachTakenCharacterPlaysOneOfTheFourTypingSounds) {
    manager->SetFocusWindow(plain);
    Type("0123456789abcd");
    TRandom same;
    std::vector<std::string> expected;
    for (int i = 0; i < 14; ++i) expected.push_back(TCustomTextEdit::TypingSoundName(same.RandomRange(1, 4)).CStr());
    EXPECT_EQ(gSounds, expected);
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(std::find(gSounds.begin(), gSounds.end(),
                            "audio/sfx/sfx_typing_0" + std::to_string(n) + ".ogg?group=1000"),
                  gSounds.end())
            << n;
}

}  // namespace

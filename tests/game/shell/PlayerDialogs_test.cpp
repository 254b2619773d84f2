// The name dialog and the player list on the game's own scripts: typing a name, the OK button that
// follows it, making and renaming players, names that look like Lua or mark-up, and choosing and
// deleting players.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DialogTestSupport.h"
#include "framework/ui/TText.h"
#include "game/shell/CChoosePlayer.h"
#include "game/shell/CEnterName.h"
#include "game/shell/TCustomTextEdit.h"

namespace {

class EnterNameTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        Open("entername.lua");
        field = TCustomTextEdit::Cast(Find("nameedit"));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(CEnterName::Cast(Find("entername")), nullptr);
        manager->SetFocusWindow(field);
    }
    TCustomTextEdit* field = nullptr;
};

TEST_F(EnterNameTest, OkIsHiddenUntilANameIsTypedAndAtOnceWhenItIsDeleted) {
    EXPECT_EQ(std::string(field->GetText().CStr()), "Your name");
    EXPECT_FALSE(Shown("enterok"));
    Type("Al");
    EXPECT_EQ(std::string(field->GetText().CStr()), "Al");
    EXPECT_TRUE(Shown("enterok"));
    Type("\b");
    EXPECT_TRUE(Shown("enterok"));
    Type("\b");
    EXPECT_FALSE(Shown("enterok"));
}

// The Delete key removes the character after the cursor without asking the field's hook: the OK
// button follows the field's "text changed" message instead.
TEST_F(EnterNameTest, OkFollowsTheDeleteKey) {
    Type("A");
    ASSERT_TRUE(Shown("enterok"));
    for (uint32_t key : {37u, 46u}) Send(Event(kEventKeyDown, kRestX, kRestY, key));
    Tick();
    EXPECT_EQ(std::string(field->GetText().CStr()), "");
    EXPECT_FALSE(Shown("enterok"));
}

// Blanks alone are no name: OK stays hidden, and Enter presses nothing. Blanks around a name are
// dropped from it.
TEST_F(EnterNameTest, BlanksAloneAreNoNameAndBlanksAroundOneAreDropped) {
    Type("   ");
    EXPECT_FALSE(Shown("enterok"));
    Type("\r");
    EXPECT_EQ(settings->GetUserCount(), 0);
    EXPECT_EQ(Eval("gReturnValue"), "nil");
    Type("Ann ");
    EXPECT_TRUE(Shown("enterok"));
    ClickOn("enterok");
    ASSERT_EQ(settings->GetUserCount(), 1);
    EXPECT_EQ(settings->GetUserName(0), "Ann");
}

TEST_F(EnterNameTest, OkMakesANewPlayerOfTheTypedName) {
    Type("Ann");
    ClickOn("enterok");
    EXPECT_EQ(settings->GetUserCount(), 1);
    EXPECT_EQ(settings->GetCurrentUser(), 0);
    EXPECT_EQ(settings->GetUserName(0), "Ann");
    EXPECT_EQ(Eval("gReturnValue"), "enterok");
}

TEST_F(EnterNameTest, RenamesTheCurrentPlayerWhenAskedTo) {
    settings->CreateNewUser("Ann");
    Lua("gDialogTable = { 'scripts/entername.lua', rename = true }");
    Type("Bea");
    ClickOn("enterok");
    EXPECT_EQ(settings->GetUserCount(), 1);
    EXPECT_EQ(settings->GetUserName(0), "Bea");
}

TEST_F(EnterNameTest, ANameInUseIsRefusedAndTheDialogStaysOpen) {
    settings->CreateNewUser("Ann");
    Type("Ann");
    ClickOn("enterok");
    EXPECT_EQ(settings->GetUserCount(), 1);
    EXPECT_EQ(Eval("gReturnValue"), "nil");
    EXPECT_EQ(Eval("GetLabel('entername_inuse')"), "That name is taken. Try another!");
    EXPECT_EQ(Eval("GetLabel('entername_title')"), "entername_title");
}

// The note that a name is taken goes as soon as the name is edited; moving the cursor is no edit.
TEST_F(EnterNameTest, TheTakenNoteGoesWithTheFirstEditOfTheName) {
    settings->CreateNewUser("Ann");
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> events;  // type and code
        bool noteStays;
    };
    const Case cases[] = {
        {"a character typed", {{kEventCharacter, 'e'}}, false},
        {"a backspace", {{kEventCharacter, 8}}, false},
        {"the Delete key", {{kEventKeyDown, 37}, {kEventKeyDown, 46}}, false},
        {"the cursor moved", {{kEventKeyDown, 37}}, true},
    };
    const std::string taken = "That name is taken. Try another!";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->SetText("");
        Type("Ann");
        ClickOn("enterok");
        ASSERT_EQ(Eval("GetLabel('entername_inuse')"), taken);
        for (const auto& [type, code] : c.events) Send(Event(type, kRestX, kRestY, code));
        Tick();
        EXPECT_EQ(Eval("GetLabel('entername_inuse')"), c.noteStays ? taken : "");
        Lua("SetLabel('entername_inuse', '')");
    }
}

// Quotes, a backslash and a long-string end reach the profile as typed, and run nothing.
TEST_F(EnterNameTest, ANameThatLooksLikeLuaIsStoredByteForByte) {
    const std::string name = "a'b\"c\\d]]e";
    Lua("gTouched = 0");
    Type(name);
    ClickOn("enterok");
    EXPECT_EQ(std::string(settings->GetUserName(0).CStr()), name);
    EXPECT_EQ(Eval("gTouched"), "0");
}

class ChoosePlayerTest : public ShellDialogTest {
protected:
    // Notes what the list was last given: the current player, the count and the names.
    void OpenNoting() {
        Open("chooseplayer.lua");
        ASSERT_NE(CChoosePlayer::Cast(Find("chooseplayer")), nullptr);
        Lua("local shown = UpdatePlayerChoices\n"
            "function UpdatePlayerChoices(current, count, names)\n"
            "  gGiven = { current = current, count = count, names = names }\n"
            "  shown(current, count, names)\n"
            "end");
        Lua("SetPlayerChoices()");
    }
    std::string Selected() { return Eval("GetCurrentSelectedUser()"); }
};

// Eleven players, as an older program may have left them: the list holds ten, and offers no new one.
TEST_F(ChoosePlayerTest, ElevenPlayersGiveTenNamesAndTheCountEleven) {
    for (int i = 0; i < 10; ++i) settings->CreateNewUser(TString::Format("P%d", i));
    settings->CreateNewUser("P10");
    EXPECT_EQ(settings->GetUserCount(), 10) << "no eleventh player is made";
    settings->GetPrefs()->SetString("name", "P10", 10, true);
    settings->ChangeUsers(3);
    OpenNoting();
    EXPECT_EQ(Eval("gGiven.current"), "3");
    EXPECT_EQ(Eval("gGiven.count"), "11");
    EXPECT_EQ(Eval("table.getn(gGiven.names)"), "10");
    EXPECT_EQ(Eval("gGiven.names[1] .. gGiven.names[10]"), "P0P9");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Shown(TString::Format("button%d", i).CStr())) << i;
    EXPECT_EQ(Selected(), "3");
    EXPECT_FALSE(Shown("newplayer"));
}

// Names that would end a quoted or long Lua string arrive as the same bytes and run nothing.
TEST_F(ChoosePlayerTest, NamesReachTheScriptAsValues) {
    const std::string names[] = {
        "Al'..(function() gHacked = 1 return '' end)()..'",
        "Bo]]..(function() gHacked = 1 return '' end)()..[[",
        "Cy\"\\<b>",
    };
    for (const std::string& name : names) settings->CreateNewUser(name.c_str());
    OpenNoting();
    EXPECT_EQ(Eval("gHacked"), "nil");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Eval("gGiven.names[" + std::to_string(i + 1) + "]"), names[i]);
    EXPECT_EQ(Eval("gGiven.count"), "3");
}

TEST_F(ChoosePlayerTest, WithNoButtonCheckedTheFirstPlayerIsSelected) {
    settings->CreateNewUser("Ann");
    settings->CreateNewUser("Bea");
    settings->SwitchUser(-1);
    OpenNoting();
    EXPECT_EQ(Eval("gGiven.current"), "-1");
    EXPECT_EQ(Eval("GetButtonToggleState('button0') or GetButtonToggleState('button1')"), "false");
    EXPECT_EQ(Selected(), "0");
    EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Ann");
}

TEST_F(ChoosePlayerTest, ChoosingAndDeletingPlayers) {
    // As in the game, where the question's title and body are looked up.
    manager->SetLabelLookup(true);
    for (const char* name : {"Ann", "Bea", "Cy"}) settings->CreateNewUser(name);
    settings->ChangeUsers(1);
    OpenNoting();
    EXPECT_EQ(Selected(), "1");
    EXPECT_TRUE(Shown("button2"));
    EXPECT_FALSE(Shown("button3"));
    ClickOn("button0");
    EXPECT_EQ(Selected(), "0");
    // Delete asks first, naming the player; only "yes" deletes.
    for (const char* answer : {"no", "yes"}) {
        ClickOn("deleteplayer");
        TWindow* question = manager->GetTopModal();
        ASSERT_NE(question, dialog);
        const TText* title = TText::Cast(question->FindChild("yesno_title"));
        const TText* body = TText::Cast(question->FindChild("yesno_body"));
        ASSERT_TRUE(title && body);
        EXPECT_EQ(std::string(title->GetText().CStr()), "Delete this player?");
        EXPECT_EQ(std::string(body->GetText().CStr()), "Ann and all their progress and scores will be gone for good.");
        EXPECT_EQ(settings->GetUserCount(), 3);
        TRect r;
        question->FindChild(answer)->GetScreenRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Tick();
        Tick();
        EXPECT_EQ(manager->GetTopModal(), dialog);
        if (answer == std::string("no")) {
            EXPECT_EQ(settings->GetUserCount(), 3);
            ClickOn("button0");
        }
    }
    EXPECT_EQ(settings->GetUserCount(), 2);
    EXPECT_EQ(settings->GetUserName(0), "Bea");
    EXPECT_FALSE(Shown("button2"));
    ClickOn("button1");
    ClickOn("chooseok");
    EXPECT_EQ(settings->GetCurrentUserName(), "Cy");
    EXPECT_EQ(Eval("gReturnValue"), "chooseok");
}

// "New player" opens the name dialog over the list; the new name is listed once it closes.
TEST_F(ChoosePlayerTest, ANewPlayerNamedInTheNameDialogJoinsTheList) {
    settings->CreateNewUser("Ann");
    OpenNoting();
    ClickOn("newplayer");
    TCustomTextEdit* field = TCustomTextEdit::Cast(root->FindChild("nameedit"));
    ASSERT_NE(field, nullptr);
    EXPECT_NE(manager->GetTopModal(), dialog);
    manager->SetFocusWindow(field);
    Type("Bea");
    TRect r;
    root->FindChild("enterok")->GetScreenRect(&r);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Tick();
    Tick();
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_EQ(settings->GetUserCount(), 2);
    EXPECT_EQ(Eval("gGiven.names[2]"), "Bea");
    EXPECT_EQ(Eval("gGiven.current"), "1");
    EXPECT_TRUE(Shown("button1"));
}

TEST_F(ChoosePlayerTest, WithNoPlayersThereIsNothingToChooseOrDelete) {
    OpenNoting();
    EXPECT_EQ(Eval("gGiven.count"), "0");
    EXPECT_FALSE(Shown("button0"));
    EXPECT_FALSE(Shown("chooseok"));
    EXPECT_FALSE(Shown("deleteplayer"));
    EXPECT_TRUE(Shown("newplayer"));
}

}  // namespace

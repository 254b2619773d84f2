// The window-script library as scripts see it: its constants and globals, its small helpers and
// its style functions.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/TButton.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

using WindowLibraryTest = ScriptedWindowTest;

// The test body runs no script, so it checks only what the fixture's setup left in the log.
TEST_F(WindowLibraryTest, LoadsWithoutAScriptError) { EXPECT_FALSE(log.Has("Lua error")); }

TEST_F(WindowLibraryTest, EveryConstantAndGlobalHasItsValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"LUA_PATH", "?;../?;../../?"},
        {"kHAlignLeft", "0"},
        {"kHAlignCenter", "1"},
        {"kHAlignRight", "2"},
        {"kVAlignTop", "0"},
        {"kVAlignCenter", "4"},
        {"kVAlignBottom", "8"},
        {"kPush", "0"},
        {"kToggle", "1"},
        {"kRadio", "2"},
        {"kAllLayers", "-1"},
        {"kCenter", "80000"},
        {"kMax", "160000"},
        {"kDefault", "128"},
        {"kPushButtonAlignment", "5"},
        {"kRadioButtonAlignment", "4"},
        {"kToggleButtonAlignment", "5"},
        {"kCloseWindow", "1"},
        {"kDefaultAction", "2"},
        {"kButtonPress", "3"},
        {"kPressAnyKey", "4"},
        {"kQuitNow", "5"},
        {"kModalClosed", "6"},
        {"kCheatMode", "cheatmode"},
        {"kComputerId", "computerid"},
        {"kGameName", "gamename"},
        {"kGameVersion", "version"},
        {"kEncryptionKey", "encryptionkey"},
        {"kHiscoreLocalOnly", "hiscorelocal"},
        {"kHiscoreAnonymous", "hiscoreanon"},
        {"gReturnValue", "nil"},
        {"gCurID", "100"},
        {"gBeginGroup", "0"},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(Eval(name), value) << name;
    for (const char* table : {"idtable", "gParent", "gCurrentDefaultStyle", "gClosedWindows", "gCommandQueue",
                              "gMessageQueue", "gDialogTable"}) {
        // "table0" checks two things at once: each global is a table, and it is empty.
        EXPECT_EQ(Eval(std::string("type(") + table + ") .. table.getn(" + table + ")"), "table0") << table;
    }
}

TEST_F(WindowLibraryTest, ColoursComeIn255thsOrAsTheyAre) {
    // Color divides each part by 255, so 51 becomes 0.2, and alpha defaults to 1. FColor takes its
    // values as given, even above 1.
    const std::pair<const char*, const char*> cases[] = {
        {"Color(255, 51, 0)", "1 0.2 0 1"},
        {"Color(0, 0, 255, 51)", "0 0 1 0.2"},
        {"FColor(0.5, 0.25, 0)", "0.5 0.25 0 1"},
        {"FColor(1, 2, 3, 4)", "1 2 3 4"},
    };
    for (const auto& [call, expected] : cases) {
        EXPECT_EQ(Eval("table.concat(" + std::string(call) + ", ' ')"), expected) << call;
    }
}

TEST_F(WindowLibraryTest, DistributeSpreadsOverTheLastWindowsSize) {
    Lua("MakeDialog{ Window{ name = 'w', w = 400, h = 90 } }");
    // The points split the last window's size into n + 1 equal gaps: 400 / 4 gives 100, 200 and
    // 300, and 90 / 3 gives 30 and 60. Zero gives an empty table.
    EXPECT_EQ(Eval("table.concat(DistributeX(3), ' ')"), "100 200 300");
    EXPECT_EQ(Eval("table.concat(DistributeY(2), ' ')"), "30 60");
    EXPECT_EQ(Eval("table.getn(DistributeX(0))"), "0");
}

TEST_F(WindowLibraryTest, StyleClosuresSetAndChainTheDefaultStyle) {
    // SetStyle and AppendStyle each return a closure that changes the default only when called.
    // AppendStyle links the previous default as the new style's parent.
    Lua("base = { font = 'base' }; gSet = SetStyle(base); gSet();"
        "gAfterSet = gCurrentDefaultStyle == base;"
        "extra = { size = 3 }; AppendStyle(extra)();"
        "gAppended = gCurrentDefaultStyle == extra and extra.parent == base");
    EXPECT_EQ(Eval("gAfterSet"), "true");
    EXPECT_EQ(Eval("gAppended"), "true");
    // GetTag looks in the given table first, then along the default style's parent chain: size
    // comes from extra and font from base. The given table's own parent field is not followed, so
    // "hidden" is nil.
    const std::pair<const char*, const char*> tags[] = {
        {"GetTag({ font = 'own' }, 'font')", "own"},
        {"GetTag({}, 'size')", "3"},
        {"GetTag({}, 'font')", "base"},
        {"GetTag({ parent = { hidden = 1 } }, 'hidden')", "nil"},
        {"GetTag({}, 'missing')", "nil"},
    };
    for (const auto& [call, expected] : tags) EXPECT_EQ(Eval(call), expected) << call;
}

TEST_F(WindowLibraryTest, MakeDialogRestoresTheDefaultStyleAndStylesReachTheWindows) {
    // The inner SetStyle gives 'inner' a width of 50. It ends with the panel, so 'sibling' falls
    // back to gOuter's 30, and after MakeDialog the default is gOuter again.
    Lua("gOuter = { w = 30, h = 20 }; SetDefaultStyle(gOuter);"
        "MakeDialog{ Window{ name = 'panel', w = 200, h = 100, SetStyle{ w = 50, h = 10 }, Window{ name = 'inner' } },"
        "  Window{ name = 'sibling' } }");
    EXPECT_EQ(root->FindChild("inner")->GetWidth(), 50);
    EXPECT_EQ(root->FindChild("sibling")->GetWidth(), 30) << "the style set inside the panel ended with it";
    EXPECT_EQ(Eval("gCurrentDefaultStyle == gOuter"), "true");
}

TEST_F(WindowLibraryTest, MakeDialogCallsOnlyTheFunctionsAmongItsElements) {
    // Numbers, strings, tables and booleans among the elements are skipped without a script error.
    // Only the Window entry makes a window.
    Lua("MakeDialog{ 5, 'text', { 1 }, Window{ name = 'made' }, true }");
    EXPECT_NE(root->FindChild("made"), nullptr);
    EXPECT_FALSE(log.Has("Lua error"));
}

TEST_F(WindowLibraryTest, ALoopInAStyleChainEndsGetTag) {
    // a and b are each other's parent, so a walk along the chain would never end. GetTag stops,
    // logs the loop and gives nil.
    Lua("a = {}; b = { parent = a }; a.parent = b; SetDefaultStyle(a)");
    EXPECT_EQ(Eval("GetTag({}, 'anything')"), "nil");
    EXPECT_TRUE(log.Has("GetTag: the style chain leads back into itself looking for anything"));
}

TEST_F(WindowLibraryTest, BeginGroupMarksTheNextWindowOnly) {
    Lua("MakeDialog{ Button{ name = 'a', type = kRadio }, BeginGroup(), Button{ name = 'b', type = kRadio },"
        "  Button{ name = 'c', type = kRadio } }");
    // Only the window right after BeginGroup() gets the first-of-group flag. The next radio button
    // does not.
    EXPECT_FALSE(root->FindChild("a")->GetWindowFlags() & kWindowRadioFirst);
    EXPECT_TRUE(root->FindChild("b")->GetWindowFlags() & kWindowRadioFirst);
    EXPECT_FALSE(root->FindChild("c")->GetWindowFlags() & kWindowRadioFirst);
}

TEST_F(WindowLibraryTest, GroupsLayersAndFittingWorkOnTheCurrentWindow) {
    Lua("MakeDialog{ Button{ name = 'b', Group{ name = 'b', Window{ name = 'in-group', x = 5, y = 5, w = 60, h = 40 } },"
        "  FitToChildren(), SelectLayer(2) } }");
    TButton* button = TButton::Cast(root->FindChild("b"));
    ASSERT_NE(button, nullptr);
    // Group adds its windows to the current window, the button, rather than keeping a window of
    // its own between them. FitToChildren then sizes the button to 5 + 60 = 65 by 5 + 40 = 45.
    EXPECT_EQ(root->FindChild("in-group")->GetParent(), button);
    EXPECT_EQ(button->GetWidth(), 65);
    EXPECT_EQ(button->GetHeight(), 45);
}

TEST_F(WindowLibraryTest, PauseKeepsMessagesAndEndsEarlyOnAKeyWhenAsked) {
    // The returned function runs as a script task, advanced by RunScriptTasks and the test clock.
    Lua("return function() Pause(200); gFirst = GetTimer(); Pause(1000, true); gSecond = GetTimer() end");
    script->PostMessage(new TMessage(3, "kept", nullptr), nullptr);
    clock.Advance(200);
    RunScriptTasks();
    EXPECT_EQ(Eval("gFirst ~= nil"), "true");
    // The message posted during the first pause is still queued after it.
    EXPECT_EQ(Eval("gMessageQueue[1].name"), "kept");
    script->PostMessage(new TMessage(4, "raw:A", nullptr), nullptr);
    // Message 4 is kPressAnyKey. Posted during the second pause, it ends the pause at once, so no
    // time passes between the two timer reads.
    EXPECT_EQ(Eval("gSecond - gFirst"), "0");
}

TEST_F(WindowLibraryTest, FlushMessagesEmptiesBothQueues) {
    script->PostMessage(new TMessage(3, "stale", nullptr), nullptr);
    // The message was posted before the function runs, so it is still waiting when FlushMessages
    // empties both queues.
    Lua("return function() FlushMessages(); gLeft = table.getn(gMessageQueue) + table.getn(gCommandQueue) end");
    clock.Advance(1);
    RunScriptTasks();
    EXPECT_EQ(Eval("gLeft"), "0");
}

}  // namespace

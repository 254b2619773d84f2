// The window manager with its UI script: running scripts into a parent window, the script's own
// messages on their way through the tree, and the two letting go of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

// Notes the class of every untargeted message it is offered.
class ClassTap final : public TMessageListener {
public:
    explicit ClassTap(std::vector<std::string>& seen) : seen_(seen) {}
    // Returning false, the message still goes on: the test sees it reach the untargeted list as
    // well.
    bool OnMessage(TMessage* msg) override {
        seen_.push_back(msg->GetClassName());
        return false;
    }

private:
    std::vector<std::string>& seen_;
};

using ManagerScriptTest = ScriptedWindowTest;

TEST_F(ManagerScriptTest, RunScriptPutsTheWindowsInTheParentAndRestoresTheStack) {
    WriteAsset("scripts/panel.lua", "MakeDialog{ Window{ name = 'made', w = 5, h = 5 } }");
    Win* parent = Add(root, "parent", 0, 0, 100, 100);
    // The script's windows go under the given parent. Afterwards the script's window stack is back
    // to root alone.
    EXPECT_TRUE(manager->RunScript(parent, "scripts/panel.lua"));
    ASSERT_NE(parent->FindChild("made"), nullptr);
    EXPECT_EQ(script->GetWindowStackDepth(), 1u);
    EXPECT_EQ(script->GetCurrentWindow(), root);
    EXPECT_FALSE(manager->RunScript(parent, "scripts/missing.lua"));
}

TEST_F(ManagerScriptTest, DoLuaStringGivesTheTextsResult) {
    const std::pair<const char*, const char*> cases[] = {
        {"return 'text'", "text"}, {"return 6 * 7", "42"}, {"local x = 1", ""}, {"return nil", ""},
        {"error('no')", ""},       {"this is not Lua", ""},
    };
    // A statement with no value, a nil result, a runtime error and a syntax error all give the
    // empty string.
    for (const auto& [code, expected] : cases) EXPECT_EQ(Lua(code), expected) << code;
}

TEST_F(ManagerScriptTest, LabelLookupIsTheScriptsOnceThereIsOne) {
    manager->SetScript(nullptr);
    // With no script, setting the lookup fails. Once a script is adopted, the manager's lookup
    // state is the script's.
    EXPECT_FALSE(manager->SetLabelLookup(true));
    manager->SetScript(script);
    EXPECT_TRUE(script->IsLabelLookup()) << "handed over on adoption";
    EXPECT_TRUE(manager->SetLabelLookup(false));
    EXPECT_FALSE(script->IsLabelLookup());
    EXPECT_FALSE(manager->IsLabelLookup());
}

TEST_F(ManagerScriptTest, AScriptsMessageIsSeenAsTheMessageItHolds) {
    std::vector<std::string> classes;
    manager->AddMessageListener(new ClassTap(classes));
    // The listener sees the plain TMessage the script's message holds, not a script-side wrapper.
    Lua("PostMessage(CreateNamedMessage(7, 'hello'))");
    Tick();
    EXPECT_EQ(untargeted, (std::vector<std::string>{"7 hello"}));
    EXPECT_EQ(classes, (std::vector<std::string>{"TMessage"}));
}

TEST_F(ManagerScriptTest, ScriptMessagesGoUpToTheParentOrQuit) {
    Modal* base = PushDialog("base", 0, 0, 800, 600);
    PushDialog("dialog", 10, 10, 100, 100);
    // The top modal is 'dialog', so posting to the parent reaches 'base'.
    Lua("PostMessageToParent(CreateNamedMessage(3, 'up'))");
    Tick();
    EXPECT_TRUE(journal.Has("base message 3 up"));
    EXPECT_EQ(base, manager->GetTopModal()->GetParent());
    // kQuitNow (5) makes the host quit, with code 0.
    Lua("PostMessage(CreateNamedMessage(kQuitNow, 'Quit'))");
    Tick();
    EXPECT_EQ(host->quits, (std::vector<int>{0}));
}

TEST_F(ManagerScriptTest, PostingSomethingThatIsNoMessagePostsNothing) {
    // None of the four values is a message, so nothing is posted. Each of the two functions logs
    // its refusal.
    Lua("PostMessage(5); PostMessage(nil); PostMessageToParent('x'); PostMessage()");
    Tick();
    EXPECT_TRUE(untargeted.empty());
    EXPECT_TRUE(log.Has("PostMessage: the value is not a message; nothing is posted"));
    EXPECT_TRUE(log.Has("PostMessageToParent: the value is not a message; nothing is posted"));
}

TEST_F(ManagerScriptTest, AMessageKeptByTheScriptForgetsTheWindowItWasFor) {
    // WaitForMessage keeps the message in gKept after 'gone' is destroyed. Posting it again finds
    // no window to send it to.
    Lua("return function() gKept = WaitForMessage() end");
    Win* gone = Add(root, "gone", 0, 0, 10, 10);
    gone->SendMessage(new TMessage(3, "kept", gone));
    Lua("DestroyWindow('gone')");
    Tick();
    // Posted again after its window was deleted, it goes to the focus window instead.
    Lua("PostMessage(gKept)");
    Tick();
    EXPECT_NE(std::find(untargeted.begin(), untargeted.end(), "3 kept"), untargeted.end());
}

TEST_F(ManagerScriptTest, SetTopModalOnlyIsTheManagersAndGoesWithIt) {
    EXPECT_EQ(Lua("return tostring(SetTopModalOnly(true))"), "true");
    EXPECT_EQ(Lua("return tostring(SetTopModalOnly(false))"), "false");
    // Once the manager is gone, SetTopModalOnly is no longer defined in the script.
    manager.reset();
    script->DoLuaString("SetTopModalOnly(true)");
    EXPECT_TRUE(log.Has("attempt to call global `SetTopModalOnly'"));
}

TEST_F(ManagerScriptTest, AScriptThatGoesFirstIsForgotten) {
    // Deleting every task deletes the script, and the manager drops its pointer to it. Later calls
    // that need a script then do nothing: the message, the window type and DoLuaString.
    tasks.DeleteAllTasks();
    EXPECT_EQ(manager->GetScript(), nullptr);
    Win* window = Add(root, "w", 0, 0, 10, 10);
    window->SendMessage(new TMessage(3, "nobody", window));
    EXPECT_FALSE(manager->RegisterWindowType("Thing", TWindow::GetCreateFunction()));
    EXPECT_EQ(manager->DoLuaString(root, "return 1"), TString());
}

TEST_F(ManagerScriptTest, ADeletedWindowLeavesTheScriptsStack) {
    Win* parent = Add(root, "parent", 0, 0, 100, 100);
    script->PushWindow(parent);
    // Deleting the pushed window takes it off the script's stack, leaving root current.
    delete parent;
    EXPECT_EQ(script->GetCurrentWindow(), root);
}

TEST_F(ManagerScriptTest, FillRectFillsAtOnceInsideTheRectangle) {
    auto pixel = [this](int x, int y) {
        uint32_t p = 0;
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {x, y, x + 1, y + 1}, &p), GpuResult::Ok);
        return p;
    };
    const uint32_t before = pixel(9, 25);
    // The fill lands in the back buffer at once. The rect covers x 10..29 and y 20..39: the pixels
    // at x 9 and x 30 stay as they were.
    Lua("FillRect({ 10, 20, 30, 40 }, Color(255, 0, 0))");
    EXPECT_EQ(pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(pixel(29, 39), 0xFFFF0000u);
    EXPECT_EQ(pixel(9, 25), before);
    EXPECT_EQ(pixel(30, 25), before);
}

TEST_F(ManagerScriptTest, TheCurrentWindowFollowsTheModalStack) {
    EXPECT_EQ(script->GetCurrentWindow(), root);
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    EXPECT_EQ(script->GetCurrentWindow(), dialog);
    // The depth stays 1, so the dialog takes root's place as the current window rather than being
    // pushed above it.
    EXPECT_EQ(script->GetWindowStackDepth(), 1u);
    manager->PopModal();
    EXPECT_EQ(script->GetCurrentWindow(), root);
}

}  // namespace

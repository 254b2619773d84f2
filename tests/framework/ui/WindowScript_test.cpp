// The UI script on the real interpreter: window types made from tables, the window stack, the
// delivery of messages and commands into the script, and the modal helpers of its library.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/script/LuaBinding.h"
#include "framework/script/TLuaObjectWrapper.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TWindowStyle.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

// A screen type that notes when it is initialised and finished.
class NotedScreen : public TWindow {
public:
    static TWindow* Create() { return new NotedScreen; }
    // Points at the running test's notes between SetUp and TearDown and is null otherwise, so
    // screens made outside that span note nothing.
    static inline std::vector<std::string>* notes = nullptr;

    // Create's address is the type key that RegisterWindowType is given, so a match on it marks a
    // NotedScreen; any other key falls through to TWindow's own check.
    bool IsKindOf(TWindowCreateFunc key) const override { return key == &Create || TWindow::IsKindOf(key); }
    void Init(TWindowStyle& style) override {
        TWindow::Init(style);
        // The note is taken after the base Init, and the PostCreate note after the base
        // PostCreate, so a window made from a table yields "init name" followed by "finished
        // name".
        if (notes) notes->push_back("init " + std::string(GetName().CStr()));
    }
    void PostCreate(TWindowStyle& style) override {
        TWindow::PostCreate(style);
        if (notes) notes->push_back("finished " + std::string(GetName().CStr()));
    }
};

// A window that never agrees to be activated.
class RefusingWindow : public TWindow {
public:
    static TWindow* Create() { return new RefusingWindow; }
    // Refusing activation is what makes GenericCreate report "refused by its parent" and delete
    // the window, as the stack-balance test below expects.
    bool OnActivate() override { return false; }
};

class WindowScriptTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        // Set after the base SetUp, so the script and root screen exist before any NotedScreen can
        // be made.
        NotedScreen::notes = &notes;
    }
    void TearDown() override {
        // Cleared before the base TearDown deletes the windows, so the static never points at a
        // destroyed notes member.
        NotedScreen::notes = nullptr;
        ScriptedWindowTest::TearDown();
    }
    // Where the window of that name is, as "parent/name", or "none".
    std::string Place(const char* name) {
        // The search starts at root, so any window in the tree is found. A window under a parent
        // with an empty name reads "/name", as in the error test below.
        TWindow* w = root->FindChild(name);
        if (!w) return "none";
        return std::string(w->GetParent() ? w->GetParent()->GetName().CStr() : "-") + "/" + name;
    }

    std::vector<std::string> notes;
};

TEST_F(WindowScriptTest, TheConstructorTextIsTheOneScriptsHaveAlwaysSeen) {
    // Each registered type becomes a global Lua function that calls Creating, tags the table with
    // its typename and returns a closure that runs DoWindow on it. The expected text is compared
    // byte for byte, tabs and newline included.
    EXPECT_STREQ(TWindowScript::MakeConstructorText("PlayState").CStr(),
                 "function PlayState( table )\tCreating( 'PlayState', table );\ttable.typename='PlayState';\n"
                 "\treturn function() DoWindow( table ) end end;");
}

TEST_F(WindowScriptTest, ARegisteredTypeGivesAFunctionThatMakesTheWindowUnderTheCurrentOne) {
    ASSERT_TRUE(manager->RegisterWindowType("PlayState", &NotedScreen::Create));
    Win* holder = Add(root, "holder", 0, 0, 800, 600);
    // holder is passed as the current window, so calling the closure places 'play' under holder
    // and not under root. Building the table alone only returns the function, which gKind shows.
    manager->DoLuaString(holder,
                         "gMade = PlayState{ name = 'play', w = 320, h = 200 }; gKind = type(gMade); gMade()");
    EXPECT_EQ(Eval("gKind"), "function");
    EXPECT_EQ(Place("play"), "holder/play");
    // The table's w and h are also left in the globals gDialogWidth and gDialogHeight.
    EXPECT_EQ(Eval("gDialogWidth"), "320");
    EXPECT_EQ(Eval("gDialogHeight"), "200");
    EXPECT_EQ(notes, (std::vector<std::string>{"init play", "finished play"}));
    EXPECT_EQ(script->GetWindowStackDepth(), 1u) << "back to the root screen alone";
}

TEST_F(WindowScriptTest, NamesThatCannotBeLuaNamesAreRefused) {
    // A name that could not stand as a Lua function name is rejected, because it would be spliced
    // into the constructor text; only the first rejection's log line is checked.
    EXPECT_FALSE(manager->RegisterWindowType("Bad Name", &NotedScreen::Create));
    EXPECT_FALSE(manager->RegisterWindowType("x=1 os", &NotedScreen::Create));
    EXPECT_TRUE(log.Has("RegisterType: \"Bad Name\" cannot name a window type"));
}

TEST_F(WindowScriptTest, ATableThatMakesNoWindowIsSkippedWholeAndTheStackStaysBalanced) {
    ASSERT_TRUE(manager->RegisterWindowType("Modal", TModalWindow::GetCreateFunction()));
    ASSERT_TRUE(manager->RegisterWindowType("Refuser", &RefusingWindow::Create));
    // Three ways a table can make no window: an unknown typename, a type registered with
    // TModalWindow's create function, and a window that refuses activation. In each case the
    // nested 'inner' must be skipped while 'after', the next sibling, still lands under 'outer'.
    const char* const tables[] = {
        "DoWindow{ typename = 'Mystery', Window{ name = 'inner' } }",
        "Modal{ name = 'identity', Window{ name = 'inner' } }()",
        "Refuser{ name = 'refused', Window{ name = 'inner' } }()",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        // The function child runs while 'outer' is the current window, so whatever its table does
        // must leave that window current for 'after'.
        Lua(std::string("MakeDialog{ Window{ name = 'outer', w = 10, h = 10, function() ") + table +
            " end, Window{ name = 'after' } } }");
        EXPECT_EQ(Place("inner"), "none");
        EXPECT_EQ(Place("after"), "outer/after");
        EXPECT_EQ(Place("refused"), "none");
        Lua("DestroyWindow('outer')");
        // The Tick lets the destruction take effect before the next case reuses the same names, as
        // with ClearModalChildren below.
        Tick();
    }
    EXPECT_TRUE(log.Has("GenericCreate: the type \"Mystery\" makes no window"));
    EXPECT_TRUE(log.Has("GenericCreate: a TWindow was refused by its parent; it is deleted"));
}

TEST_F(WindowScriptTest, AScriptErrorInsideATableLeavesTheWindowStackAsBefore) {
    // The error is raised two tables deep; afterwards the depth must be back to 1, and a fresh
    // MakeDialog must work normally.
    Lua("MakeDialog{ Window{ name = 'a', Window{ name = 'b', function() error('half-way') end } } }");
    EXPECT_TRUE(log.Has("half-way"));
    EXPECT_EQ(script->GetWindowStackDepth(), 1u);
    Lua("MakeDialog{ Window{ name = 'next' } }");
    EXPECT_EQ(Place("next"), "/next");
}

TEST_F(WindowScriptTest, FunctionsThatNeedACurrentWindowDoNothingWithoutOne) {
    // script->DoLuaString is used instead of manager->DoLuaString, so no window is supplied as
    // current and the stack is empty. Each call must log and do nothing; CreateCloseMessage yields
    // nil.
    script->SetCurrentModal(nullptr);
    script->DoLuaString("PopWindow(); SetWindowName('x'); DoFitToChildren(); gMsg = CreateCloseMessage();"
                        "MakeDialog{ Window{ name = 'orphan' } }");
    EXPECT_TRUE(log.Has("PopWindow: the window stack is empty"));
    EXPECT_TRUE(log.Has("SetWindowName: there is no current window"));
    EXPECT_TRUE(log.Has("GenericCreate: there is no current window"));
    EXPECT_EQ(Eval("gMsg"), "nil");
    EXPECT_EQ(Place("orphan"), "none");
}

// Delivery into the script: while it runs (from a bound call), while its coroutine is suspended
// without waiting for a message, and while it waits; with a message, a command or both.
TEST_F(WindowScriptTest, MessagesAndCommandsReachTheScriptAsItsStateAllows) {
    enum class When { Running, Suspended, Waiting };
    struct Case {
        When when;
        bool message, command;
        // The sizes of gMessageQueue and gCommandQueue, as "messages commands", after the
        // delivery.
        const char* queued;     // messages, commands
        // gRan as a string: "1" only when the command ran during PostMessage itself, "nil" when it
        // did not run.
        const char* ranAtOnce;  // the command's count
        // gReceived: the message as "type:name" (or "nil") followed by the Lua type of the command
        // handed back by HandleGetMessage.
        const char* received;   // what the waiting coroutine got
    };
    // While the script runs, both parts are queued. While it is suspended without waiting, nothing
    // is queued; the command runs at once. While it waits, both go straight to the coroutine.
    const Case cases[] = {
        {When::Running, true, false, "1 0", "nil", "nil"},
        {When::Running, false, true, "0 1", "nil", "nil"},
        {When::Running, true, true, "1 1", "nil", "nil"},
        {When::Suspended, true, false, "0 0", "nil", "nil"},
        {When::Suspended, false, true, "0 0", "1", "nil"},
        {When::Suspended, true, true, "0 0", "1", "nil"},
        {When::Waiting, true, false, "0 0", "nil", "5:m nil"},
        {When::Waiting, false, true, "0 0", "nil", "8: function"},
        {When::Waiting, true, true, "0 0", "nil", "5:m function"},
    };
    for (const Case& c : cases) {
        // The trace label is when * 10 + message * 2 + command; for example Waiting with both is 2
        // * 10 + 2 + 1 = 23.
        SCOPED_TRACE(int(c.when) * 10 + c.message * 2 + c.command);
        // A fresh script per case, so the queues, gRan and gReceived start empty.
        TWindowScript subject(strings);
        lua_State* state = subject.GetState();
        subject.DoLuaString("gCommand = function() gRan = (gRan or 0) + 1 end");
        PushRawGlobal(state, "gCommand");
        TLuaFunction command(state);
        std::function<void()> deliver = [&] {
            subject.PostMessage(c.message ? new TMessage(5, "m", nullptr) : nullptr, c.command ? &command : nullptr);
        };
        static std::function<void()>* current = nullptr;
        current = &deliver;
        TLuaBindingSet bindings;
        // The binding needs a plain function pointer, so a captureless lambda (converted with +)
        // reaches this case's deliver through the static current. It is reset at the end of each
        // pass.
        bindings.BindFunction(state, "Deliver", +[] { (*current)(); });
        switch (c.when) {
            case When::Running: subject.DoLuaString("Deliver()"); break;
            case When::Suspended:
                // The returned function is run as the script's coroutine; it yields at once, which
                // leaves the script suspended but not waiting for a message.
                subject.DoLuaString("return function() coroutine.yield() end");
                ASSERT_TRUE(subject.IsYielded());
                deliver();
                break;
            case When::Waiting:
                // HandleGetMessage suspends the coroutine in the message wait, which the next line
                // checks before delivering.
                subject.DoLuaString(
                    "return function() local msg, cmd = HandleGetMessage();"
                    "gReceived = (msg and (msg.type .. ':' .. msg.name) or 'nil') .. ' ' .. type(cmd) end");
                ASSERT_EQ(subject.GetWaitState(), TScript::kWaitingForMessage);
                deliver();
                break;
        }
        // EvalIn reads this case's subject rather than the fixture's script.
        EXPECT_EQ(EvalIn(subject, "table.getn(gMessageQueue) .. ' ' .. table.getn(gCommandQueue)"), c.queued);
        EXPECT_EQ(EvalIn(subject, "tostring(gRan)"), c.ranAtOnce);
        EXPECT_EQ(EvalIn(subject, "tostring(gReceived)"), c.received);
        current = nullptr;
    }
}

TEST_F(WindowScriptTest, WaitForMessageTakesTheNewestQueuedMessageFirst) {
    // All three are posted before anything waits, so they sit in the queue.
    for (const char* name : {"first", "second", "third"}) script->PostMessage(new TMessage(5, name, nullptr), nullptr);
    Lua("return function() gA = WaitForMessage().name; gB = WaitForMessage().name; gC = WaitForMessage().name end");
    // The queue is taken newest first: third, then second, then first.
    EXPECT_EQ(Eval("gA .. gB .. gC"), "thirdsecondfirst");
}

TEST_F(WindowScriptTest, AMessageThatClimbsOutOfTheTreeReachesTheWaitingScript) {
    Lua("return function() local msg = WaitForMessage(); gGot = msg.type .. ':' .. msg.name end");
    Modal* dialog = PushDialog("dialog", 0, 0, 100, 100);
    Win* inside = Add(dialog, "inside", 0, 0, 50, 50);
    // Neither window takes the message, because takes is empty, so it climbs out of the dialog and
    // the tree to the coroutine waiting in WaitForMessage.
    inside->SendMessage(new TMessage(3, "pressed", inside));
    EXPECT_EQ(Eval("gGot"), "3:pressed");
}

TEST_F(WindowScriptTest, LabelsOfMissingWindowsAndOtherKindsSaySo) {
    Add(root, "panel", 0, 0, 10, 10);
    // GetLabel gives an explanatory string instead of failing: "name_is_not_found", or a kind
    // complaint for a plain window such as the Recorder panel.
    EXPECT_EQ(Lua("return GetLabel('ok')"), "ok_is_not_found");
    EXPECT_EQ(Lua("return GetLabel('panel')"), "panel_is_not_a_TText_window_or_TButton");
}

TEST_F(WindowScriptTest, DisablingAButtonHidesItAndDropsItsHoverLook) {
    Lua("MakeDialog{ Button{ name = 'back', x = 10, y = 10, w = 40, h = 20 } }");
    TButton* back = TButton::Cast(root->FindChild("back"));
    ASSERT_NE(back, nullptr);
    // The move puts the pointer over the button, which turns it to rollover and gives it the
    // manager's one capture.
    Send(Event(kEventMouseMove, 20, 20));
    ASSERT_EQ(back->GetState(), TButton::kRollover);
    ASSERT_EQ(manager->GetCaptures().size(), 1u);
    // Disabling must hide the button, reset its look to normal and release the capture. Enabling
    // again must show it.
    Lua("EnableWindow('back', false)");
    EXPECT_FALSE(back->GetWindowFlags() & kWindowVisible);
    EXPECT_EQ(back->GetState(), TButton::kNormal);
    EXPECT_TRUE(manager->GetCaptures().empty());
    Lua("EnableWindow('back', true)");
    EXPECT_TRUE(back->GetWindowFlags() & kWindowVisible);
}

TEST_F(WindowScriptTest, WindowsAreFoundByNameFromTheTopModalAndItsAncestors) {
    Lua("MakeDialog{ Button{ name = 'sound', type = kToggle, x = 0, y = 0, w = 10, h = 10 } }");
    // 'sound' now sits in a modal below the top one; the toggle calls still find it through the
    // ancestors. An unknown name reads false, while GetLabel searches the top modal alone.
    PushDialog("dialog", 0, 0, 100, 100);
    Lua("SetButtonToggleState('sound', true)");
    EXPECT_EQ(Lua("return tostring(GetButtonToggleState('sound'))"), "true");
    EXPECT_EQ(Lua("return tostring(GetButtonToggleState('nothing'))"), "false");
    EXPECT_EQ(Lua("return GetLabel('sound')"), "sound_is_not_found") << "labels are looked for in the top modal only";
}

TEST_F(WindowScriptTest, PositionsAndDepthFollowTheLayoutAndTheModalStack) {
    EXPECT_EQ(Lua("return GetWindowDepth()"), "1");
    // PushModal returns an id that DoPopModal takes back below; the depth counts the modal stack,
    // starting at 1 for the root screen.
    Lua("gId = PushModal('dialog'); MakeDialog{ Window{ name = 'box', w = 100, h = 50 } }");
    EXPECT_EQ(Lua("return GetWindowDepth()"), "2");
    Lua("SetPosition('box', kCenter, kMax - 60)");
    TWindow* box = root->FindChild("box");
    ASSERT_NE(box, nullptr);
    // The left edge 350 is (800 - 100) / 2, the 100-wide box centred across the 800-wide screen.
    EXPECT_EQ(box->GetRect(), TRect(350, 540, 450, 590));
    Lua("ClearModalChildren()");
    Tick();
    // ClearModalChildren takes effect on the Tick; afterwards 'box' is gone and the top modal
    // reports a width of 0.
    EXPECT_EQ(root->FindChild("box"), nullptr);
    EXPECT_EQ(manager->GetTopModal()->GetWidth(), 0);
    Lua("DoPopModal(gId)");
    EXPECT_EQ(Lua("return GetWindowDepth()"), "1");
}

class ModalScriptTest : public WindowScriptTest {
protected:
    void SetUp() override {
        WindowScriptTest::SetUp();
        // ask.lua makes dialog 'ask' with two closing buttons: 'yes' spanning x 10 to 60 and 'no'
        // spanning x 100 to 150, both on rows 10 to 30. It copies the caller's body field into
        // gAskedAbout.
        WriteAsset("scripts/ask.lua",
                   "MakeDialog{ name = 'ask', Button{ name = 'yes', close = true, x = 10, y = 10, w = 50, h = 20 },"
                   " Button{ name = 'no', close = true, x = 100, y = 10, w = 50, h = 20 } }\n"
                   "gAskedAbout = gDialogTable.body\n");
    }
    // Clicks, then lets the closed dialog go and its news reach the script.
    void Answer(int x) {
        // y 15 is inside both buttons' rows, so x alone picks the answer. The Tick lets the closed
        // dialog go and its result reach the script.
        Click(x, 15);
        Tick();
    }
};

TEST_F(ModalScriptTest, DoModalAndDisplayDialogReturnTheCloseButtonsName) {
    struct Case {
        const char* call;
        int x;
        const char* answer;
    };
    const Case cases[] = {
        {"DoModal('scripts/ask.lua')", 15, "yes"},
        {"DisplayDialog{ 'scripts/ask.lua', body = 'quit' }", 105, "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The call runs inside a coroutine, so it stays suspended with gAnswer nil until a button
        // closes the dialog.
        Lua(std::string("gAnswer = nil; return function() gAnswer = ") + c.call + " end");
        ASSERT_EQ(manager->GetTopModal()->GetName(), TString("ask"));
        EXPECT_EQ(Eval("gAnswer"), "nil");
        Answer(c.x);
        EXPECT_EQ(Eval("gAnswer"), c.answer);
        // The answer comes back as the call's result; gReturnValue is left nil.
        EXPECT_EQ(Eval("gReturnValue"), "nil");
        EXPECT_EQ(manager->GetTopModal(), root);
    }
    // Only the DisplayDialog case passes a body, so its 'quit' is what remains in gAskedAbout.
    EXPECT_EQ(Eval("gAskedAbout"), "quit");
}

TEST_F(ModalScriptTest, ADialogStartedFromTheHostWhileTheMainScriptWaitsAnswersTheSame) {
    // The main coroutine loops forever in WaitForMessage, so it is waiting when the host starts
    // the dialog.
    Lua("return function() while true do gLastMessage = WaitForMessage() end end");
    ASSERT_EQ(script->GetWaitState(), TScript::kWaitingForMessage);
    // The dialog is started from the host with root as the current window while the coroutine
    // waits. Its result must still come back, and the waiting loop must be left in its wait.
    manager->DoLuaString(root, "result = DisplayDialog{ 'scripts/ask.lua' }");
    ASSERT_EQ(manager->GetTopModal()->GetName(), TString("ask"));
    Answer(105);
    EXPECT_EQ(Eval("result"), "no");
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_EQ(script->GetWaitState(), TScript::kWaitingForMessage) << "the main loop waits again";
}

TEST_F(ModalScriptTest, AnEmptyDialogScriptIsRefused) {
    // An empty script name gives nil and pushes no dialog.
    Lua("gResult = DisplayDialog{ '' }");
    EXPECT_EQ(Eval("gResult"), "nil");
    EXPECT_EQ(manager->GetTopModal(), root);
}

class SplashTest : public WindowScriptTest {};

TEST_F(SplashTest, WithoutAMoviePlayerTheImageShowsForTheDuration) {
    WritePicture("screens/splash", 64, 48, {10, 20, 30, 255});
    Lua("return function() DisplaySplash('screens/splash', 'movies/intro', 1000); gDone = true end");
    TWindow* top = manager->GetTopModal();
    // Without a movie player the splash is a modal named DisplaySplash holding a TImage
    // 'splashimage' with a loaded texture. The failure to play the movie is only logged.
    ASSERT_EQ(top->GetName(), TString("DisplaySplash"));
    TImage* image = TImage::Cast(top->FindChild("splashimage"));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetTexture(), nullptr);
    EXPECT_TRUE(log.Has("Movie movies/intro: no control: no movie player is available on this system"));
    EXPECT_EQ(Eval("IsMoviePlaying()"), "false");
    // 99 steps of 10 ms reach 990 ms, short of the 1000 ms duration, so the coroutine is still
    // inside DisplaySplash. The next 20 ms pass 1000 and release it.
    for (int elapsed = 0; elapsed < 990; elapsed += 10) {
        clock.Advance(10);
        RunScriptTasks();
    }
    EXPECT_EQ(Eval("gDone"), "nil");
    clock.Advance(20);
    RunScriptTasks();
    EXPECT_EQ(Eval("gDone"), "true");
    EXPECT_EQ(manager->GetTopModal(), root);
}

TEST_F(SplashTest, AKeyEndsItUnlessAbortIsDisabledAndNoImageEndsItAtOnce) {
    WritePicture("screens/splash", 8, 8, {10, 20, 30, 255});
    // With no image, or an image that cannot be found, DisplaySplash returns at once. A key press
    // ends the 100000 ms splash early. Once disableAbort is set, the key is ignored and only the
    // 500 ms timeout ends the last splash.
    Lua("return function() DisplaySplash('', 'movies/intro', 1000); gMovieOnly = true;"
        " DisplaySplash('screens/none', '', 1000); gMissing = true;"
        " DisplaySplash('screens/splash', '', 100000); gKeyed = true;"
        " SetDefaultStyle{ disableAbort = true }; DisplaySplash('screens/splash', '', 500); gTimed = true end");
    EXPECT_EQ(Eval("gMovieOnly"), "true");
    EXPECT_EQ(Eval("gMissing"), "true");
    Send(Event(kEventKeyDown, 0, 0, 'A'));
    EXPECT_EQ(Eval("gKeyed"), "true");
    Send(Event(kEventKeyDown, 0, 0, 'A'));
    EXPECT_EQ(Eval("gTimed"), "nil");
    // 501 ms is just past the 500 ms duration; RunScriptTasks lets the coroutine resume.
    clock.Advance(501);
    RunScriptTasks();
    EXPECT_EQ(Eval("gTimed"), "true");
}

}  // namespace

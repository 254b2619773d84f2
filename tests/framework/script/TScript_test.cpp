/*
 * Tests TScript, the host wrapper around a Lua state: the globals it installs and leaves out,
 * adopting and sharing states, and the DumpTable helpers. It also covers running a chunk that
 * returns a function as a coroutine resumed once per task pass, and keeping the stack height
 * unchanged across host calls. Further tests check how failures are logged, refusing a resume or
 * start from inside the script's own bound call, threads that share one state, and the stack
 * helpers. The ScriptTest fixture writes assets and copies fixtures, reads globals back as text
 * and reads or counts lines in the debug log.
 */
#include "framework/script/TScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "framework/core/TTaskList.h"
#include "framework/script/ScriptCalls.h"
#include "framework/script/TLuaTable.h"

namespace {

using ScriptHost = ScriptTest;

// A script that takes the closures offered to its suspended coroutine, as the UI script does:
// the coroutine gets (nil, closure).
class TakingScript : public TScript {
public:
    // The suspended coroutine is resumed with the offered closure, which the host has left on top
    // of the stack.
    bool DeliverCommand() override {
        lua_pushnil(GetState());
        // Moves the nil below the closure, so the coroutine's yield returns (nil, closure), which
        // matches the "local _, command" form of kCommandLoop.
        lua_insert(GetState(), -2);
        // Delivery counts as taken only when the resume succeeds, that is when it returns 0.
        return Resume(2) == 0;
    }
};

// A coroutine that calls each command it is resumed with, forever.
const char kCommandLoop[] =
    "return function() while true do local _, command = coroutine.yield() if command then command() end end end";

// Only the framework's helpers and the listed base libraries are visible. io, os, math, debug and
// GetClosure read back as nil.
TEST_F(ScriptHost, InstallsOnlyTheFrameworkGlobals) {
    TScript script;
    for (const char* present : {"_ALERT", "DebugOut", "DumpTable", "_Internal_DumpTable", "_Internal_DumpEntry",
                                "coroutine", "string", "table", "print", "pcall"}) {
        EXPECT_NE(Global(script, present), "nil") << present;
    }
    for (const char* absent : {"io", "os", "math", "debug", "GetClosure"}) {
        EXPECT_EQ(Global(script, absent), "nil") << absent;
    }
    lua_State* state = script.GetState();
    // _SCRIPT is a light userdata that points back at the TScript owning this state, so bound
    // functions can find their host.
    PushRawGlobal(state, "_SCRIPT");
    EXPECT_TRUE(lua_islightuserdata(state, -1));
    EXPECT_EQ(lua_touserdata(state, -1), &script);
    lua_pop(state, 1);
    // A new script has no coroutine, so it starts in the stopped state.
    EXPECT_TRUE(script.IsStopped());
}

// A state passed to the constructor is adopted: the script installs its globals into it and closes
// it when it goes.
TEST_F(ScriptHost, AdoptsAStateItIsGivenAndClosesIt) {
    lua_State* state = lua_open();
    {
        TScript script(state);
        EXPECT_EQ(script.GetState(), state);
        EXPECT_NE(Global(script, "DumpTable"), "nil");
        // A thread of the adopted state joins it instead of adopting it again.
        TLuaThread thread(state);
        // Building a TScript from a thread of an adopted state shares that state's globals, so a
        // global written through the thread is seen by the first script.
        TScript joined(thread.GetThread());
        joined.DoLuaString("fromThread = 1");
        EXPECT_EQ(Global(script, "fromThread"), "1");
    }
    // Closed with the script: the sanitizers' leak check sees nothing left of it.
}

TEST_F(ScriptHost, DumpTableDescribesNestingAndStopsPastIndentTen) {
    TScript script;
    script.DoLuaString(
        "flat = _Internal_DumpTable({ a = 1 }, 2)\n"
        "nested = _Internal_DumpTable({ b = { c = 'x' } }, 2)\n"
        "deep = _Internal_DumpTable({ l1 = { l2 = { l3 = { l4 = { l5 = { l6 = { l7 = 1 } } } } } } }, 2)\n"
        "unindented = _Internal_DumpTable({ z = true })\n"
        "DumpTable({ 1 })");
    // The second argument is the starting indent in spaces. Each entry prints as "key -> value"
    // followed by a blank line.
    EXPECT_EQ(Global(script, "flat"), "  a -> 1\n\n");
    // A nested table opens with "{" and its entries go two spaces deeper: b at 2 spaces, c at 4,
    // then the closing brace at the outer indent.
    EXPECT_EQ(Global(script, "nested"), "  b -> {\n    c -> x\n\n  }\n");
    EXPECT_EQ(Global(script, "unindented"), "z -> true\n\n");
    const std::string deep = Global(script, "deep");
    // Traced with a start of 2: l1 is at 2 spaces, l2 at 4, l3 at 6, l4 at 8 and l5 at 10. Going
    // deeper than indent ten prints "..." at 12 spaces instead of l6, so l6 never shows.
    EXPECT_NE(deep.find("\n" + std::string(10, ' ') + "l5 -> {\n" + std::string(12, ' ') + "...\n"), std::string::npos)
        << deep;
    EXPECT_EQ(deep.find("l6"), std::string::npos);
    // The accumulator global used while dumping is left empty afterwards.
    EXPECT_EQ(Global(script, "_accumulated_table_data"), "");
    EXPECT_EQ(Log(), "");
}

// RunScript runs the chunk until its first yield. After that, each RunTasks pass resumes the
// coroutine exactly once, so the steps global rises by one per pass.
TEST_F(ScriptHost, ChunkReturningAFunctionRunsAsACoroutineOneResumePerDuePass) {
    CopyFixture("yielding_chunk.lua", "scripts/yielding.lua");
    TTaskList tasks;
    auto* script = new TScript;
    tasks.AddTask(script);
    ASSERT_TRUE(script->RunScript("scripts/yielding.lua"));
    EXPECT_EQ(Global(*script, "steps"), "1");
    EXPECT_TRUE(script->IsYielded());
    for (const char* expected : {"2", "3"}) {
        tasks.RunTasks(0);
        EXPECT_EQ(Global(*script, "steps"), expected);
        EXPECT_EQ(Global(*script, "finished"), "nil");
    }
    tasks.RunTasks(0);
    EXPECT_EQ(Global(*script, "finished"), "true");
    // When the coroutine ends, the script is stopped but stays in the task list. Later passes then
    // do nothing: no lua_resume line appears in the log.
    EXPECT_TRUE(script->IsStopped());
    EXPECT_TRUE(tasks.Contains(script));
    tasks.RunTasks(0);
    EXPECT_TRUE(tasks.Contains(script));
    EXPECT_EQ(LogCount("lua_resume"), 0);
    // Stopped, it can be started again by the next function that returns one.
    script->DoLuaString("return function() coroutine.yield() again = true end");
    EXPECT_FALSE(script->IsStopped());
    tasks.RunTasks(0);
    EXPECT_EQ(Global(*script, "again"), "true");
}

TEST_F(ScriptHost, HostCallsLeaveTheStackAsTheyFoundIt) {
    WriteAsset("scripts/plain.lua", "plainRuns = (plainRuns or 0) + 1 return 1, 2, 3");
    struct Operation {
        const char* name;
        std::function<void(TScript&)> run;
    };
    const std::vector<Operation> operations = {
        {"DoLuaString", [](TScript& s) { s.DoLuaString("local a = 1 return a, a, a"); }},
        {"DoLuaString syntax error", [](TScript& s) { s.DoLuaString("x = = 1"); }},
        {"DoLuaString run error", [](TScript& s) { s.DoLuaString("error('e')"); }},
        {"DoLuaString too long", [](TScript& s) { s.DoLuaString("y = 2", 400); }},
        {"RunScript", [](TScript& s) { s.RunScript("scripts/plain.lua"); }},
        {"RunFunction", [](TScript& s) {
             PushRawGlobal(s.GetState(), "tostring");
             lua_pushnumber(s.GetState(), 5);
             s.RunFunction(1, 1);
             lua_pop(s.GetState(), 1);
         }},
        {"TLuaFunction::Call", [](TScript& s) {
             PushRawGlobal(s.GetState(), "tostring");
             TLuaFunction(s.GetState()).Call();
         }},
    };
    // Each call is checked on an idle script and on one whose coroutine is suspended, since a
    // suspended coroutine shares the same stack.
    for (const bool suspended : {false, true}) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + (suspended ? " while suspended" : " while idle"));
            TScript script;
            if (suspended) {
                script.DoLuaString("return function() while true do coroutine.yield() end end");
                ASSERT_TRUE(script.IsYielded());
            }
            // The first run is left out of the measure. The next 1000 runs must then keep the
            // height exactly the same, so even a leak of one slot per call fails the check.
            operation.run(script);
            const int height = lua_gettop(script.GetState());
            for (int i = 0; i < 1000; i++) operation.run(script);
            EXPECT_EQ(lua_gettop(script.GetState()), height);
            // None of these calls may end or start the suspended coroutine.
            EXPECT_EQ(script.IsYielded(), suspended);
        }
    }
}

// Values yielded by the coroutine (1, 2, 3) and values returned at its end ('a', 'b') are both
// dropped by Resume, so the height stays 0.
TEST_F(ScriptHost, ResumingLeavesNothingBehind) {
    TScript looping;
    looping.DoLuaString("return function() while true do coroutine.yield(1, 2, 3) end end");
    for (int i = 0; i < 1000; i++) ASSERT_EQ(looping.Resume(0), 0);
    EXPECT_EQ(lua_gettop(looping.GetState()), 0);

    TScript ending;
    ending.DoLuaString("return function() coroutine.yield() return 'a', 'b' end");
    ASSERT_EQ(ending.Resume(0), 0);
    EXPECT_FALSE(ending.IsYielded());
    EXPECT_EQ(lua_gettop(ending.GetState()), 0);
}

// With seven arguments pushed, the callee sees six and its last one is 6. This holds whether the
// coroutine takes the closure or the plain host runs it itself.
TEST_F(ScriptHost, CallsOfferedToTheSuspendedCoroutineSeeSixArguments) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken by the coroutine" : "declined, run by the host");
        std::unique_ptr<TScript> script(taken ? new TakingScript : new TScript);
        script->DoLuaString("function record(...) count = arg.n last = arg[arg.n] end");
        script->DoLuaString(kCommandLoop);
        ASSERT_TRUE(script->IsYielded());
        lua_State* state = script->GetState();
        const int height = lua_gettop(state);
        PushRawGlobal(state, "record");
        // The function and its seven arguments sit on top of the height recorded before.
        for (int i = 1; i <= 7; i++) lua_pushnumber(state, i);
        EXPECT_EQ(script->RunFunction(7, 0), 0);
        EXPECT_EQ(Global(*script, "count"), "6");
        EXPECT_EQ(Global(*script, "last"), "6");
        // Nothing of the call is left behind (a coroutine resumed meanwhile starts from an empty stack).
        EXPECT_LE(lua_gettop(state), height);
        EXPECT_TRUE(script->IsYielded());
    }
}

// A text that yields is only valid inside the coroutine. Here TakingScript hands it to the command
// loop as a closure, so the yield suspends the coroutine rather than failing.
TEST_F(ScriptHost, OfferedCommandsRunInsideTheCoroutine) {
    TakingScript script;
    script.DoLuaString(kCommandLoop);
    // Only code running in the coroutine may yield.
    script.DoLuaString("coroutine.yield() resumedAfterYield = true");
    EXPECT_EQ(Global(script, "resumedAfterYield"), "nil");
    // Resuming with no command returns into the offered closure after its yield, which then sets
    // the global.
    EXPECT_EQ(script.Resume(0), 0);
    EXPECT_EQ(Global(script, "resumedAfterYield"), "true");
    EXPECT_EQ(LogCount("Lua error"), 0);
}

// A failing operation and the text its log must contain (present) and must not contain (absent).
// An empty present list means the log must be empty.
struct LogCase {
    const char* name;
    std::function<void(ScriptTest&, TScript&)> run;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST_F(ScriptHost, FailuresAreLoggedOnceWithTheirOwnLines) {
    const std::vector<LogCase> cases = {
        {"syntax error in a text",
         [](ScriptTest&, TScript& s) { s.DoLuaString("x = = 1"); },
         {"DoLuaString x = = 1 Lua Error: ", "\n\twhen parsing"},
         {"Lua error:"}},
        {"run-time error in a text",
         [](ScriptTest&, TScript& s) { s.DoLuaString("error('boom')"); },
         {"Lua error: ", "boom"},
         {"DoLuaString", "when running"}},
        {"missing file", [](ScriptTest&, TScript& s) { EXPECT_FALSE(s.RunScript("scripts/missing.lua")); }, {}, {"Lua", "script"}},
        {"empty file name", [](ScriptTest&, TScript& s) { EXPECT_FALSE(s.RunScript("")); }, {}, {"Lua", "script"}},
        {"compile error in a file",
         [](ScriptTest& t, TScript& s) {
             t.CopyFixture("syntax_error.lua", "scripts/broken.lua");
             EXPECT_FALSE(s.RunScript("scripts/broken.lua"));
         },
         {"Lua error: ", "broken.lua:"},
         {"Failed to run script"}},
        {"run-time error in a file",
         [](ScriptTest& t, TScript& s) {
             t.WriteAsset("scripts/fails.lua", "error('in file')");
             EXPECT_FALSE(s.RunScript("scripts/fails.lua"));
         },
         {"Lua error: ", "in file", "Failed to run script scripts/fails.lua: 1"},
         {}},
        {"coroutine fails at its start",
         [](ScriptTest&, TScript& s) { s.DoLuaString("return function() error('at start') end"); },
         {"lua_resume error: ", "at start"},
         {"lua_resume ERROR"}},
        {"coroutine fails when resumed",
         [](ScriptTest&, TScript& s) {
             s.DoLuaString("return function() coroutine.yield() error('later') end");
             EXPECT_EQ(s.Resume(0), LUA_ERRRUN);
             EXPECT_FALSE(s.IsYielded());
         },
         {"lua_resume ERROR: ", "later"},
         {"lua_resume error:"}},
        {"failed call wanting two results",
         [](ScriptTest&, TScript& s) {
             s.DoLuaString("function fails() error('two') end");
             PushRawGlobal(s.GetState(), "fails");
             EXPECT_EQ(s.RunFunction(0, 2), LUA_ERRRUN);
         },
         {"TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 1)"},
         {}},
        {"a value that is not a function, called while the coroutine waits",
         [](ScriptTest&, TScript& s) {
             s.DoLuaString("return function() coroutine.yield() resumed = true end");
             ASSERT_TRUE(s.IsYielded());
             {
                 TLuaStackGuard guard(s.GetState());
                 lua_pushnil(s.GetState());
                 EXPECT_EQ(CallWithAlert(s.GetState(), 0, 0), LUA_ERRRUN);
             }
             EXPECT_EQ(s.Resume(0), 0);
             EXPECT_EQ(ScriptTest::Global(s, "resumed"), "true");
         },
         {"Lua error: attempt to call a nil value\n"},
         {"yield across", "error in error handling"}},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Points the debug log at the fixture's file before each case.
        InitDebugLog(files.Path("log").c_str());
        TScript script;
        // Defines the script's error display hook, which syntax errors in texts are passed to.
        script.DoLuaString("function LuaErrorMessage(text) shown = text end");
        c.run(*this, script);
        const std::string log = Log();
        for (const std::string& text : c.present) EXPECT_NE(log.find(text), std::string::npos) << text << " in\n" << log;
        for (const std::string& text : c.absent) EXPECT_EQ(log.find(text), std::string::npos) << text << " in\n" << log;
        // Missing or empty file names must not log anything at all.
        if (c.present.empty()) {
            EXPECT_EQ(log, "");
        }
    }
}

// Exactly one DoLuaString log line is written. The text given to LuaErrorMessage begins with "Lua
// Error: " and includes the parsing note.
TEST_F(ScriptHost, SyntaxErrorsReachTheScriptsErrorMessageFunction) {
    TScript script;
    script.DoLuaString("function LuaErrorMessage(text) shown = text end");
    script.DoLuaString("x = = 1");
    EXPECT_EQ(LogCount("DoLuaString"), 1);
    const std::string shown = Global(script, "shown");
    EXPECT_EQ(shown.rfind("Lua Error: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n\twhen parsing"), std::string::npos) << shown;
    // Run-time errors in a text are not passed to LuaErrorMessage, so shown stays nil.
    script.DoLuaString("shown = nil error('at run')");
    EXPECT_EQ(Global(script, "shown"), "nil");
}

// A bound C++ method that calls back into its own running script cannot resume it or start a
// returned function. The call is refused and logged, and the script goes on with the text after
// the call.
TEST_F(ScriptHost, ResumeAndStartFromTheScriptsOwnBoundCallAreRefused) {
    struct Reentrant {
        TScript* script;
        int resumeStatus = -1;
        void ResumeSelf() { resumeStatus = script->Resume(0); }
        void StartSelf() { script->DoLuaString("return function() startedInside = true end"); }
    };
    TScript script;
    Reentrant owner{&script};
    TLuaBindingSet bindings;
    bindings.Bind(script.GetState(), "ResumeSelf", &owner, &Reentrant::ResumeSelf);
    bindings.Bind(script.GetState(), "StartSelf", &owner, &Reentrant::StartSelf);

    script.DoLuaString("ResumeSelf() afterResume = true");
    EXPECT_EQ(owner.resumeStatus, LUA_ERRRUN);
    EXPECT_EQ(Global(script, "afterResume"), "true");
    EXPECT_EQ(LogCount("TScript::Resume: the script is running; resume refused"), 1);

    script.DoLuaString("StartSelf() afterStart = true");
    EXPECT_EQ(Global(script, "afterStart"), "true");
    EXPECT_EQ(Global(script, "startedInside"), "nil");
    EXPECT_EQ(LogCount("the function it returned is not started"), 1);

    // Inside the coroutine too: the running coroutine is not resumed from its own call.
    script.DoLuaString("return function() ResumeSelf() coroutine.yield() insideDone = true end");
    EXPECT_TRUE(script.IsYielded());
    EXPECT_EQ(LogCount("resume refused"), 2);
    EXPECT_EQ(script.Resume(0), 0);
    EXPECT_EQ(Global(script, "insideDone"), "true");
}

// The task runs after the coroutine has already ended through a direct Resume. It must notice this
// and stop without calling lua_resume.
TEST_F(ScriptHost, AnimateStopsWithoutResumingACoroutineThatEndedMeanwhile) {
    TTaskList tasks;
    auto* script = new TScript;
    tasks.AddTask(script);
    script->DoLuaString("return function() coroutine.yield() ended = true end");
    ASSERT_FALSE(script->IsStopped());
    EXPECT_EQ(script->Resume(0), 0);  // a delivery ends it
    EXPECT_EQ(Global(*script, "ended"), "true");
    tasks.RunTasks(0);
    EXPECT_TRUE(script->IsStopped());
    EXPECT_EQ(LogCount("lua_resume"), 0);
    // A resume asked of an ended coroutine is an error, not a restart.
    EXPECT_EQ(script->Resume(0), LUA_ERRRUN);
    EXPECT_EQ(LogCount("lua_resume ERROR: cannot resume dead coroutine"), 1);
}

// NewThread gives a TScript on a thread of the same state: it shares globals but has its own
// _SCRIPT. The state lives until the last of these scripts is deleted.
TEST_F(ScriptHost, ThreadsShareTheStateUntilTheLastScriptGoes) {
    auto* root = new TScript;
    root->DoLuaString("shared = 'root'");
    TScript* thread = root->NewThread();
    EXPECT_EQ(Global(*thread, "shared"), "root");
    lua_State* state = thread->GetState();
    PushRawGlobal(state, "_SCRIPT");
    EXPECT_EQ(lua_touserdata(state, -1), thread);
    lua_pop(state, 1);

    thread->DoLuaString("return function() while true do coroutine.yield() ticks = (ticks or 0) + 1 end end");
    ASSERT_TRUE(thread->IsYielded());
    EXPECT_FALSE(root->IsYielded());
    PushRawGlobal(state, "shared");
    auto* function = new TLuaFunction(state);

    // Deleting the parent first leaves the thread working on the shared state.
    delete root;  // the parent goes first, as when a task list deletes everything
    EXPECT_EQ(thread->Resume(0), 0);
    EXPECT_EQ(Global(*thread, "ticks"), "1");
    EXPECT_NE(function->GetState(), nullptr);
    delete thread;
    // Deleting the last script closes the state, and the function reference drops it: GetState
    // becomes null, Push fails and Call returns 0.
    EXPECT_EQ(function->GetState(), nullptr);
    EXPECT_FALSE(function->Push());
    EXPECT_EQ(function->Call(), 0);
    delete function;  // after its state closed: does nothing
}

// On a thread with no coroutine, Resume(1) starts the function below its one argument as a
// coroutine. Here DoAnim(10) runs to its first yield.
TEST_F(ScriptHost, ResumeStartsAFunctionOnAnIdleThread) {
    TScript root;
    root.DoLuaString("function DoAnim(first) frame = first coroutine.yield() frame = frame + 1 end");
    std::unique_ptr<TScript> thread(root.NewThread());
    lua_State* state = thread->GetState();
    PushRawGlobal(state, "DoAnim");
    lua_pushnumber(state, 10);
    ASSERT_EQ(thread->Resume(1), 0);
    EXPECT_TRUE(thread->IsYielded());
    EXPECT_EQ(Global(root, "frame"), "10");
    ASSERT_EQ(thread->Resume(0), 0);
    EXPECT_EQ(Global(root, "frame"), "11");
    EXPECT_FALSE(thread->IsYielded());
    EXPECT_EQ(lua_gettop(state), 0);

    // A nil in place of a function cannot start. Resume reports a dead coroutine and still clears
    // the stack.
    PushRawGlobal(state, "NoSuchSequence");
    EXPECT_EQ(thread->Resume(0), LUA_ERRRUN);
    EXPECT_EQ(LogCount("lua_resume ERROR: cannot resume dead coroutine"), 1);
    EXPECT_EQ(lua_gettop(state), 0);
}

// Three threads share the root's state. Deleting every task, root first, must not crash and must
// empty the list.
TEST_F(ScriptHost, DeletingEveryTaskDeletesParentsBeforeTheirThreads) {
    TTaskList tasks;
    auto* root = new TScript;
    tasks.AddTask(root);
    for (int i = 0; i < 3; i++) {
        TScript* thread = root->NewThread();
        thread->DoLuaString("return function() while true do coroutine.yield() end end");
        tasks.AddTask(thread);
    }
    tasks.RunTasks(0);
    tasks.DeleteAllTasks();
    EXPECT_EQ(tasks.Size(), 0u);
}

TEST_F(ScriptHost, StackHelpersReadAndPop) {
    TScript script;
    lua_State* state = script.GetState();
    lua_pushstring(state, "2.5");
    // PopNumber converts a numeric string, and every Pop helper removes the value it read, so the
    // final height is 0.
    EXPECT_EQ(script.PopNumber(), 2.5);
    lua_pushnumber(state, 3);
    EXPECT_EQ(script.PopString(), "3");
    lua_newtable(state);
    // A value with no text form pops as an empty string.
    EXPECT_EQ(script.PopString(), "");
    script.DoLuaString("colour = { 0.25, 0.5 }");
    PushRawGlobal(state, "colour");
    // PopColor reads the array entries in order and sets the missing ones to 0, so { 0.25, 0.5 }
    // gives (0.25, 0.5, 0, 0).
    EXPECT_EQ(script.PopColor(), TColor(0.25f, 0.5f, 0.0f, 0.0f));
    lua_pushnumber(state, 7);
    // A non-table gives the default colour and one log line naming the value's type.
    EXPECT_EQ(script.PopColor(), TColor());
    EXPECT_EQ(LogCount("TScript::PopColor: the value is a number, not a colour table"), 1);
    EXPECT_EQ(lua_gettop(state), 0);

    script.SetGlobal("greeting", "hello");
    EXPECT_EQ(Global(script, "greeting"), "hello");
    script.DoLuaString("settings = { 'first' } notATable = 4");
    std::unique_ptr<TLuaTable> settings(script.GetGlobalTable("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetString(1, "none"), "first");
    // GetGlobalTable returns null for a global that is not a table and for one that does not
    // exist, and leaves nothing on the stack.
    EXPECT_EQ(script.GetGlobalTable("notATable"), nullptr);
    EXPECT_EQ(script.GetGlobalTable("missing"), nullptr);
    EXPECT_EQ(lua_gettop(state), 0);
    EXPECT_EQ(TScript::GetLuaPath(), "assets/?;?;../?;../../?");
}

}  // namespace

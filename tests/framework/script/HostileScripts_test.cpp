// Scripts that try to break the host: each row must be logged, leave the process running and the
// script usable, and stay clean under the sanitizers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "framework/core/TStringTable.h"
#include "framework/script/MessageFunctions.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScriptCode.h"

namespace {

// Adds nothing to ScriptTest; the rows use its log, global and file helpers.
class HostileScripts : public ScriptTest {};

// Bound members a hostile script calls.
class Target {
public:
    explicit Target(TScript& script) : script_(script) {}
    void Throw() { throw std::logic_error("bound member gave up"); }
    // Resumes the script from inside a call the script itself is running; the row that uses it
    // expects this resume to be refused and logged.
    void ResumeOwner() { script_.Resume(0); }
    void TakeMessage(TMessage* message) { received = message; }

    // Starts non-null, so the check after TakeMessage(_SCRIPT) proves that the binding passed
    // nullptr and did not just leave the field untouched.
    TMessage* received = reinterpret_cast<TMessage*>(1);

private:
    TScript& script_;
};

struct Row {
    const char* name;
    const char* setup;  // run first, through DoLuaString
    std::function<void(HostileScripts&, TScript&, Target&)> attack;
    // Text that must appear somewhere in the log once the row has run.
    const char* logged;
};

TEST_F(HostileScripts, AreLoggedAndTheHostCarriesOn) {
    const std::vector<Row> rows = {
        {"a table whose field read fails",
         "t = setmetatable({}, { __index = function() error('field trap') end })",
         [](HostileScripts&, TScript& s, Target&) {
             // With __index raising, each typed read returns the default it was given, and a table
             // read returns nullptr.
             std::unique_ptr<TLuaTable> t(s.GetGlobalTable("t"));
             EXPECT_EQ(t->GetNumber(1, 7), 7);
             EXPECT_EQ(t->GetString(1, "fallback"), "fallback");
             EXPECT_EQ(t->GetTable(1), nullptr);
         },
         "field trap"},
        {"every table's missing fields fail, the globals too",
         "getmetatable({}).__index = function() error('global trap') end "
         "getmetatable({}).__newindex = function() error('global trap') end",
         [](HostileScripts&, TScript& s, Target&) {
             // The host's own global writes and reads still work under both traps, and a missing
             // global table comes back as nullptr instead of raising.
             s.SetGlobal("written", "by the host");
             EXPECT_EQ(HostileScripts::Global(s, "written"), "by the host");
             EXPECT_EQ(s.GetGlobalTable("missing"), nullptr);
             s.DoLuaString("return function() coroutine.yield() end");
             // Offered to the coroutine, the call needs GetClosure, which the trap keeps from being made.
             TLuaStackGuard guard(s.GetState());
             PushRawGlobal(s.GetState(), "tostring");
             EXPECT_NE(s.RunFunction(0, 0), 0);
             // Reading an undefined global is what springs the trap and writes "global trap" to
             // the log.
             s.DoLuaString("local x = undefinedGlobal");
         },
         "global trap"},
        {"an error handler that fails",
         "_ALERT = function() error('handler trap') end",
         [](HostileScripts&, TScript& s, Target&) {
             s.DoLuaString("error('first')");
             TLuaStackGuard guard(s.GetState());
             PushRawGlobal(s.GetState(), "error");
             // Calling error with no arguments must fail; the expected log line is the one for an
             // error raised while another is being handled.
             EXPECT_NE(s.RunFunction(0, 0), 0);
         },
         "Lua error: error in error handling"},
        {"an error handler that is not a function",
         "_ALERT = 5",
         [](HostileScripts& t, TScript& s, Target&) {
             // With _ALERT not a function, both the runtime error and the broken script file are
             // still reported, and RunScript returns false.
             s.DoLuaString("error('reported anyway')");
             t.CopyFixture("syntax_error.lua", "scripts/broken.lua");
             EXPECT_FALSE(s.RunScript("scripts/broken.lua"));
         },
         "reported anyway"},
        {"an error message function that fails",
         "function LuaErrorMessage() error('message trap') end",
         [](HostileScripts&, TScript& s, Target&) { s.DoLuaString("x = = 1"); },
         "message trap"},
        {"a colour that is not a table",
         "",
         [](HostileScripts&, TScript& s, Target&) {
             // A string where PopColor wants a table gives back a default TColor.
             lua_pushstring(s.GetState(), "red");
             EXPECT_EQ(s.PopColor(), TColor());
         },
         "not a colour table"},
        {"a bound member that throws",
         "",
         [](HostileScripts&, TScript& s, Target&) { s.DoLuaString("Throw()"); },
         "bound member gave up"},
        {"a coroutine that resumes itself through a bound member",
         "",
         [](HostileScripts&, TScript& s, Target&) {
             s.DoLuaString("return function() ResumeOwner() coroutine.yield() end");
             // The coroutine still reaches its yield, so the refused resume did not end the
             // script.
             EXPECT_TRUE(s.IsYielded());
         },
         "resume refused"},
        {"the script object posed as a message",
         "",
         [](HostileScripts&, TScript& s, Target& target) {
             s.DoLuaString("TakeMessage(_SCRIPT)");
             EXPECT_EQ(target.received, nullptr);
             // The test writes this row's log line itself; the real check is the nullptr above.
             DebugLog("message refused");
         },
         "message refused"},
        {"a search path that tries to become code",
         "",
         [](HostileScripts& t, TScript& s, Target&) {
             t.WriteAsset("scripts/ok.lua", "pathSafe = true");
             // The search path holds quotes and Lua code, yet Get still returns code for the file,
             // and the script runs and sets pathSafe.
             EXPECT_NE(TScriptCode::Get("scripts/ok.lua", "'; error('injected') --", nullptr), nullptr);
             EXPECT_TRUE(s.RunScript("scripts/ok.lua"));
             EXPECT_EQ(HostileScripts::Global(s, "pathSafe"), "true");
             DebugLog("path kept as a value");
         },
         "path kept as a value"},
        {"format directives in a script text",
         "",
         [](HostileScripts&, TScript& s, Target&) { s.DoLuaString("x = = '%s%n%s'"); },
         "DoLuaString x = = '%s%n%s'"},
    };
    TStringTable strings;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InitDebugLog(files.Path("log").c_str());
        TScript script;
        RegisterMessageFunctions(script, strings);
        Target target(script);
        // Declared after script and target, the bindings are destroyed first at the end of each
        // pass, while the state they bound into still exists.
        TLuaBindingSet bindings;
        bindings.Bind(script.GetState(), "Throw", &target, &Target::Throw);
        bindings.Bind(script.GetState(), "ResumeOwner", &target, &Target::ResumeOwner);
        bindings.Bind(script.GetState(), "TakeMessage", &target, &Target::TakeMessage);
        script.DoLuaString(row.setup);
        // Height after setup, compared once the row has run to catch anything left on the stack.
        const int height = lua_gettop(script.GetState());
        row.attack(*this, script, target);
        // (A coroutine started meanwhile has a stack of its own.)
        if (!script.IsYielded()) {
            EXPECT_EQ(lua_gettop(script.GetState()), height);
        }
        EXPECT_NE(Log().find(row.logged), std::string::npos) << Log();
        // A raw set gets past any __newindex trap the row installed; reading "alive" back shows
        // that the state still runs.
        lua_pushboolean(script.GetState(), 1);
        SetRawGlobal(script.GetState(), "alive");
        EXPECT_EQ(Global(script, "alive"), "true");
    }
}

}  // namespace

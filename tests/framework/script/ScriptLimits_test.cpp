// What keeps a script from holding the program: once a quit signal came, a script that runs on is
// stopped at its next check, however it is called; and a state's memory has a ceiling (a setting),
// whose crossing is a script error the state survives.
#include "framework/script/ScriptLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "ScriptTestSupport.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/QuitSignals.h"

namespace {

using ScriptLimits = ScriptTest;

// Sends the quit signal once the script has been running for a moment.
class LateQuitSignal {
public:
    LateQuitSignal()
        : thread_([] {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              std::raise(SIGTERM);
          }) {}
    ~LateQuitSignal() { thread_.join(); }

private:
    std::thread thread_;
};

TEST_F(ScriptLimits, AQuitSignalStopsAScriptThatRunsOn) {
    const struct {
        const char* label;
        const char* code;
        int status;
    } cases[] = {
        {"a loop", "while true do end", LUA_ERRRUN},
        {"a loop that catches errors", "while true do pcall(function() while true do end end) end", LUA_ERRRUN},
        // The coroutine's error is the resume's result: the script that resumed it goes on.
        {"a loop in a coroutine", "coroutine.resume(coroutine.create(function() while true do end end))", 0},
        {"a coroutine that catches errors, resumed again and again",
         "local co = coroutine.create(function() while true do pcall(function() while true do end end) end end) "
         "while true do coroutine.resume(co) end",
         LUA_ERRRUN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const os::QuitSignals signals;
        TScript script;
        lua_State* state = script.GetState();
        ASSERT_EQ(luaL_loadbuffer(state, c.code, std::strlen(c.code), "@scripts/runaway.lua"), 0);
        const LateQuitSignal signal;
        EXPECT_EQ(script.RunFunction(0, 0), c.status);
    }
    EXPECT_EQ(LogCount("scripts/runaway.lua:1: script stopped: the program is quitting"), 3) << Log();
}

TEST_F(ScriptLimits, WithoutAQuitSignalScriptsRunPastManyChecks) {
    TScript script;
    ASSERT_EQ(RunChunk(script, "local n = 0 for i = 1, 100000 do n = n + 1 end done = n"), 0);
    EXPECT_EQ(Global(script, "done"), "100000");
}

TEST_F(ScriptLimits, AStateHoldsNoMoreMemoryThanTheSettingAllows) {
    TSettingsMap::Clear();
    EXPECT_EQ(ScriptMemoryLimit(), std::size_t(kDefaultScriptMemoryLimitMegabytes) << 20);
    TSettingsMap::Set("scriptmemorylimit", "16");
    {
        TScript script;
        TSettingsMap::Set("scriptmemorylimit", "");
        // Doubled until it passes 16 MB (before, it grew until the machine ran out).
        EXPECT_EQ(RunChunk(script, "s = 'x' while true do s = s .. s end"), LUA_ERRMEM);
        EXPECT_EQ(LogCount("Lua error: not enough memory"), 1);
        EXPECT_LT(lua_getgccount(script.GetState()), 16 * 1024);
        // Garbage does not count against the limit, and the state goes on working.
        EXPECT_EQ(RunChunk(script, "s = nil for i = 1, 40 do local t = string.rep('y', 1024 * 1024) end ok = true"), 0);
        EXPECT_EQ(Global(script, "ok"), "true");
    }
    TSettingsMap::Set("scriptmemorylimit", "0");
    EXPECT_EQ(ScriptMemoryLimit(), 0u) << "0 sets no limit";
    TSettingsMap::Clear();
}

}  // namespace

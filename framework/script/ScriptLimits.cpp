#include "framework/script/ScriptLimits.h"

#include "framework/core/TSettingsMap.h"
#include "framework/script/lua/lauxlib.h"
#include "platform/os/QuitSignals.h"

namespace {

// The first stop is an ordinary script error, which unwinds to the host's call and is logged there.
// A script that catches it and runs on is checked again after a short grace, and from then on at
// every instruction, so that no protected call around the loop can keep it going.
void StopWhenQuitting(lua_State* state, lua_Debug*) {
    if (!os::QuitSignalReceived()) return;
    const bool stoppedBefore = lua_gethookcount(state) != kInstructionsPerQuitCheck;
    lua_sethook(state, &StopWhenQuitting, LUA_MASKCOUNT, stoppedBefore ? 1 : kInstructionsAfterAStop);
    luaL_where(state, 0);
    lua_pushstring(state, kScriptStoppedForQuit);
    lua_concat(state, 2);
    lua_error(state);
}

}  // namespace

std::size_t ScriptMemoryLimit() {
    const int megabytes =
        TSettingsMap::Get("scriptmemorylimit", TString::Format("%d", kDefaultScriptMemoryLimitMegabytes)).ToInt();
    return megabytes > 0 ? std::size_t(megabytes) << 20 : 0;
}

void ApplyScriptLimits(lua_State* state) {
    lua_sethook(state, &StopWhenQuitting, LUA_MASKCOUNT, kInstructionsPerQuitCheck);
    if (const std::size_t limit = ScriptMemoryLimit()) lua_setmemorylimit(state, limit);
}

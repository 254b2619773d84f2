/*
 * Runs host calls under lua_pcall with the script's "_ALERT" global as error handler. The debug
 * log takes the error when that global is not a function or the failure happens outside it.
 */
#include "framework/script/ScriptCalls.h"

#include "framework/core/DebugLog.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaStackGuard.h"

namespace {

void LogErrorValue(lua_State* state, int index) {
    DebugLog("Lua error: %s", GetLuaString(state, index).CStr());
}

}  // namespace

int CallWithAlert(lua_State* state, int nargs, int nresults) {
    // Stack index of the called function: with top 5 and 2 arguments it is 3. The handler is
    // inserted there, which moves the function up to 4.
    const int function = lua_gettop(state) - nargs;
    PushRawGlobal(state, "_ALERT");
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        const int status = lua_pcall(state, nargs, nresults, 0);
        if (status != 0) LogErrorValue(state, -1);
        return status;
    }
    lua_insert(state, function);
    const int status = lua_pcall(state, nargs, nresults, function);
    lua_remove(state, function);
    // Only run-time errors go through the handler; the others (the handler itself failing, memory)
    // leave the interpreter's own message.
    if (status != 0 && status != LUA_ERRRUN) LogErrorValue(state, -1);
    return status;
}

void AlertScriptError(lua_State* state, const TString& message) {
    TLuaStackGuard guard(state);
    PushRawGlobal(state, "_ALERT");
    if (lua_isfunction(state, -1)) {
        PushLuaString(state, message);
        if (lua_pcall(state, 1, 0, 0) == 0) return;
    }
    DebugLog("Lua error: %s", message.CStr());
}

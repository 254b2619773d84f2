/*
 * Reads fields of a held table through a protected call to a small C function, so metamethods run
 * and their errors are logged instead of unwinding the host. Each getter pushes the field,
 * converts it and pops it. A table read from a field comes back as a new wrapper owned by the
 * caller. CreateFromStack hands its wrapper to the host's pending list instead.
 */
#include "framework/script/TLuaTable.h"

#include "framework/core/DebugLog.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaStackGuard.h"

namespace {

// t[key] with metamethods, run under lua_pcall: (t, key) -> value.
int GetFieldWithMetamethods(lua_State* state) {
    lua_gettable(state, 1);
    return 1;
}

}  // namespace

TLuaTable* TLuaTable::CreateFromStack(lua_State* state, int index) {
    // The wrapper pops this copy, so the original value at index stays where it was.
    lua_pushvalue(state, index);
    auto* table = new TLuaTable(state);
    if (table->AutoRelease(state)) return table;
    DebugLog("TLuaTable::CreateFromStack: no script runs this state; the value is not handed over");
    delete table;
    return nullptr;
}

bool TLuaTable::AutoRelease(lua_State* caller) {
    const std::shared_ptr<TScriptState> host = TScriptState::Find(caller);
    // With no host for the state, the caller keeps ownership and must delete the wrapper, as
    // CreateFromStack does.
    if (!host) return false;
    host->AddPending(this);
    return true;
}

template <class PushKey>
bool TLuaTable::pushField(PushKey pushKey) const {
    const TScriptStateLink::Hold hold = link_.Lock();
    if (!hold) return false;
    lua_State* state = hold.state;
    const int top = lua_gettop(state);
    Push(state);
    // Only tables and userdata can hold fields; anything else reads as absent.
    const int type = lua_type(state, -1);
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
        lua_settop(state, top);
        return false;
    }
    lua_pushcfunction(state, GetFieldWithMetamethods);
    // The function goes under the table so that, once the key is pushed, the stack reads function,
    // table, key; pcall consumes all three and leaves one result or the error.
    lua_insert(state, -2);
    pushKey(state);
    int status;
    {
        TScriptState::RunScope run(hold.host.get());
        status = lua_pcall(state, 2, 1, 0);
    }
    if (status != 0) {
        DebugLog("Lua error: %s", GetLuaString(state, -1).CStr());
        lua_settop(state, top);
        return false;
    }
    // A nil field counts as missing, so the getters fall back to their defaults.
    if (lua_isnil(state, -1)) {
        lua_settop(state, top);
        return false;
    }
    return true;
}

bool TLuaTable::PushField(double key) const {
    return pushField([key](lua_State* state) { lua_pushnumber(state, key); });
}

bool TLuaTable::PushField(const char* key) const {
    return pushField([key](lua_State* state) { lua_pushstring(state, key); });
}

TString TLuaTable::GetString(double key, const TString& fallback) const {
    if (!PushField(key)) return fallback;
    lua_State* state = GetState();
    TString value = GetLuaString(state, -1);
    lua_pop(state, 1);
    return value;
}

double TLuaTable::GetNumber(double key, double fallback) const {
    if (!PushField(key)) return fallback;
    lua_State* state = GetState();
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

TLuaTable* TLuaTable::GetTable(double key) const {
    if (!PushField(key)) return nullptr;
    lua_State* state = GetState();
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return nullptr;
    }
    // The wrapper pops the table on top, which leaves the stack as it was before the read.
    return new TLuaTable(state);
}

TColor TLuaTable::GetColor(double key, const TColor& defaults) const {
    TLuaTable* colour = GetTable(key);
    if (!colour) return defaults;
    // Example: a colour table {1, 0.5} gives r 1 and g 0.5, with b and a taken from the defaults;
    // the nested wrapper is deleted right after.
    const TColor value(LuaNumberToFloat(colour->GetNumber(1, defaults.r)),
                       LuaNumberToFloat(colour->GetNumber(2, defaults.g)),
                       LuaNumberToFloat(colour->GetNumber(3, defaults.b)),
                       LuaNumberToFloat(colour->GetNumber(4, defaults.a)));
    delete colour;
    return value;
}

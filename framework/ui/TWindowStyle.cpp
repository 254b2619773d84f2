/*
 * Every getter goes through PushValue, which runs LookUpInCascade as a protected call so that a
 * failing metamethod is caught, and then converts and pops the one value that PushValue left on
 * the stack. LookUpInCascade tries the window's own table first. It then walks
 * gCurrentDefaultStyle and its "parent" links, and returns the value found together with a flag
 * saying whether a loop ended the walk. PushValueOfType narrows a found value to one Lua type for
 * the table and function getters.
 */
#include "framework/ui/TWindowStyle.h"

#include <algorithm>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScriptState.h"

namespace {

// (own table, key) -> (value or nil, whether the default style's "parent" chain looped). Runs
// protected: every read may call a metamethod.
int LookUpInCascade(lua_State* state) {
    // Stack index 1 is the own table and index 2 is the key; any extra arguments are dropped so
    // that the indexes used below stay fixed.
    lua_settop(state, 2);
    // A style over something that is not a table reads the globals.
    lua_pushvalue(state, 2);
    lua_gettable(state, lua_istable(state, 1) ? 1 : LUA_GLOBALSINDEX);
    if (!lua_isnil(state, -1)) {
        lua_pushboolean(state, 0);
        return 2;
    }
    lua_pop(state, 1);
    PushRawGlobal(state, "gCurrentDefaultStyle");
    // The own table is not part of the chain: a window made from the default style itself must
    // not look like a loop.
    std::vector<const void*> seen;
    while (lua_istable(state, -1)) {
        const void* style = lua_topointer(state, -1);
        // Styles are compared by pointer, so in a chain A -> B -> A the second visit to A ends the
        // walk with (nil, true).
        if (std::find(seen.begin(), seen.end(), style) != seen.end()) {
            lua_pushnil(state);
            lua_pushboolean(state, 1);
            return 2;
        }
        seen.push_back(style);
        lua_pushvalue(state, 2);
        lua_gettable(state, -2);
        if (!lua_isnil(state, -1)) {
            lua_pushboolean(state, 0);
            return 2;
        }
        lua_pop(state, 1);
        lua_pushstring(state, "parent");
        lua_gettable(state, -2);
        // Removing the style leaves only its parent on top, so the stack keeps the same height
        // however long the chain is.
        lua_remove(state, -2);
    }
    lua_pushnil(state);
    lua_pushboolean(state, 0);
    return 2;
}

}  // namespace

bool TWindowStyle::PushValue(const TString& key) const {
    if (!table_) return false;
    lua_State* state = table_->GetState();
    if (!state) return false;
    // On every failure path the stack is cut back to this top, so a false result leaves the stack
    // as it was.
    const int top = lua_gettop(state);
    lua_pushcfunction(state, &LookUpInCascade);
    table_->Push(state);
    PushLuaString(state, key);
    int status;
    {
        const std::shared_ptr<TScriptState> host = TScriptState::Find(state);
        TScriptState::RunScope run(host.get());
        status = lua_pcall(state, 2, 2, 0);
    }
    if (status != 0) {
        DebugLog("Lua error: %s", GetLuaString(state, -1).CStr());
        lua_settop(state, top);
        return false;
    }
    // The loop flag only adds a log line; the value under it is nil in that case, so the next
    // check returns false.
    if (lua_toboolean(state, -1)) {
        DebugLog("Window style: the default style's \"parent\" chain leads back into itself; \"%s\" not found",
                 key.CStr());
    }
    // On success exactly one value, the one found, is left above top for the caller to convert and
    // pop.
    lua_pop(state, 1);
    if (lua_isnil(state, -1)) {
        lua_settop(state, top);
        return false;
    }
    return true;
}

double TWindowStyle::GetNumber(const TString& key, double fallback) const {
    if (!PushValue(key)) return fallback;
    lua_State* state = table_->GetState();
    const double value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return value;
}

int TWindowStyle::GetInt(const TString& key, int fallback) const {
    if (!PushValue(key)) return fallback;
    lua_State* state = table_->GetState();
    const int value = LuaNumberToInt(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

TString TWindowStyle::GetString(const TString& key, const TString& fallback) const {
    if (!PushValue(key)) return fallback;
    lua_State* state = table_->GetState();
    TString value = GetLuaString(state, -1);
    lua_pop(state, 1);
    return value;
}

TColor TWindowStyle::GetColor(const TString& key, const TColor& fallback) const {
    if (!PushValue(key)) return fallback;
    return PopLuaColor(table_->GetState());
}

bool TWindowStyle::GetBool(const TString& key, bool fallback) const {
    if (!PushValue(key)) return fallback;
    return PopLuaBool(table_->GetState());
}

bool TWindowStyle::PushValueOfType(const TString& key, int type) const {
    if (!PushValue(key)) return false;
    lua_State* state = table_->GetState();
    if (lua_type(state, -1) == type) return true;
    lua_pop(state, 1);
    return false;
}

TLuaTable* TWindowStyle::GetTable(const TString& key) const {
    // The wrapper is made while the matching value sits on top of the stack; for a missing or
    // mismatched key nothing is pushed and no wrapper is made.
    return PushValueOfType(key, LUA_TTABLE) ? new TLuaTable(table_->GetState()) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(const TString& key) const {
    return PushValueOfType(key, LUA_TFUNCTION) ? new TLuaFunction(table_->GetState()) : nullptr;
}

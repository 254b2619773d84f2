#include "framework/script/LuaBinding.h"

#include <algorithm>

#include "framework/script/TLuaStackGuard.h"
#include "framework/script/lua/lauxlib.h"

int lua_binding_detail::RaiseHostError(lua_State* state, const std::string& what) {
    lua_pushfstring(state, "host error: %s", what.c_str());
    return lua_error(state);
}

int lua_binding_detail::RaiseObjectDeleted(lua_State* state) { return luaL_error(state, "object deleted"); }

void TLuaBindingSet::Adopt(lua_State* state, const char* name, const void* record, bool ofObject) {
    if (ofObject) {
        // The registry holds the record until the entry is cleared, so its cell can be cleared.
        lua_pushlightuserdata(state, const_cast<void*>(record));
        lua_getupvalue(state, -2, 1);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    SetRawGlobal(state, name);
    // Entries of states that have closed can never be cleared again: drop them.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.state.Lock(); }),
                   entries_.end());
    // A name bound again keeps its earlier entry: a script may still hold the earlier function.
    entries_.push_back(Entry{TScriptStateLink(state), name, record, ofObject});
}

void TLuaBindingSet::ClearEntry(const Entry& entry) {
    const TScriptStateLink::Hold hold = entry.state.Lock();
    if (!hold) return;
    lua_State* state = hold.state;
    TLuaStackGuard guard(state);
    if (entry.ofObject) {
        static_cast<lua_binding_detail::LivenessCell*>(const_cast<void*>(entry.record))->alive = false;
        lua_pushlightuserdata(state, const_cast<void*>(entry.record));
        lua_pushnil(state);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    PushRawGlobal(state, entry.name.CStr());
    if (!lua_iscfunction(state, -1) || !lua_getupvalue(state, -1, 1)) return;
    if (lua_touserdata(state, -1) != entry.record) return;
    lua_pushnil(state);
    SetRawGlobal(state, entry.name.CStr());
}

void TLuaBindingSet::Unbind(const char* name) {
    const auto matches = [name](const Entry& entry) { return entry.name == name; };
    for (const Entry& entry : entries_) {
        if (matches(entry)) ClearEntry(entry);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), matches), entries_.end());
}

void TLuaBindingSet::Clear() {
    for (const Entry& entry : entries_) ClearEntry(entry);
    entries_.clear();
}

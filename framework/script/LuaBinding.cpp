#include "framework/script/LuaBinding.h"

#include <algorithm>

#include "framework/script/TLuaStackGuard.h"

int lua_binding_detail::RaiseHostError(lua_State* state, const std::string& what) {
    lua_pushfstring(state, "host error: %s", what.c_str());
    return lua_error(state);
}

void TLuaBindingSet::Adopt(lua_State* state, const char* name, const void* record) {
    SetRawGlobal(state, name);
    // Entries of states that have closed can never be cleared again: drop them.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.state.Lock(); }),
                   entries_.end());
    TScriptStateLink link(state);
    lua_State* main = link.Lock().state;
    for (Entry& entry : entries_) {
        if (entry.name == name && entry.state.Lock().state == main) {
            entry.record = record;
            return;
        }
    }
    entries_.push_back(Entry{link, name, record});
}

void TLuaBindingSet::ClearEntry(const Entry& entry) {
    const TScriptStateLink::Hold hold = entry.state.Lock();
    if (!hold) return;
    lua_State* state = hold.state;
    TLuaStackGuard guard(state);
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

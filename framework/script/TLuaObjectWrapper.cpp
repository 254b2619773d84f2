/*
 * Keeps script values alive in the state's registry, keyed by the address of the wrapper that
 * holds each one, so every wrapper has its own entry. Push reads the entry back and the destructor
 * clears it, both only while the state link still yields the state.
 */
#include "framework/script/TLuaObjectWrapper.h"

#include "framework/script/ScriptCalls.h"
#include "framework/script/TLuaStackGuard.h"

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* state) : link_(state) {
    lua_pushlightuserdata(state, this);
    // Moves the key under the value, as rawset needs; rawset pops both, which is how the
    // constructor takes the value.
    lua_insert(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
    const TScriptStateLink::Hold hold = link_.Lock();
    if (!hold) return;
    lua_pushlightuserdata(hold.state, this);
    lua_pushnil(hold.state);
    lua_rawset(hold.state, LUA_REGISTRYINDEX);
}

bool TLuaObjectWrapper::Push(lua_State* onto) const {
    const TScriptStateLink::Hold hold = link_.Lock();
    if (!hold) return false;
    lua_State* state = onto ? onto : hold.state;
    lua_pushlightuserdata(state, const_cast<TLuaObjectWrapper*>(this));
    lua_rawget(state, LUA_REGISTRYINDEX);
    return true;
}

int TLuaFunction::Call() const {
    const TScriptStateLink::Hold hold = link_.Lock();
    if (!hold) return 0;
    TLuaStackGuard guard(hold.state);
    Push(hold.state);
    if (!lua_isfunction(hold.state, -1)) return 0;
    TScriptState::RunScope run(hold.host.get());
    return CallWithAlert(hold.state, 0, 1);
}

// lua_newthread pushes the thread, and the anchor made next pops it into the registry.
TLuaThread::TLuaThread(lua_State* state) : thread_(lua_newthread(state)) {
    anchor_ = std::make_unique<TLuaObjectWrapper>(state);
}

TLuaThread::~TLuaThread() = default;

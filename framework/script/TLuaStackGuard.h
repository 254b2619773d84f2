// Puts a state's stack back to the height it had when the guard was made, also when an error or
// exception passes. A coroutine started or resumed in between leaves the state in another call
// frame, where the saved height means nothing: the guard then leaves the stack alone.
#pragma once

#include "framework/script/lua/lua.h"

// The call frame the state is in: 0 at the base (nothing running or suspended), else the index of
// its current call record.
int CurrentLuaFrame(lua_State* state);

class TLuaStackGuard {
public:
    explicit TLuaStackGuard(lua_State* state)
        : state_(state), top_(lua_gettop(state)), frame_(CurrentLuaFrame(state)) {}
    ~TLuaStackGuard() {
        if (CurrentLuaFrame(state_) == frame_) lua_settop(state_, top_);
    }
    TLuaStackGuard(const TLuaStackGuard&) = delete;
    TLuaStackGuard& operator=(const TLuaStackGuard&) = delete;

    int SavedTop() const { return top_; }

private:
    lua_State* state_;
    int top_;
    int frame_;
};

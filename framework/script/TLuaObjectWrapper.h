// Handles that keep a script value alive while a host object holds it. The value sits in the
// state's registry under the handle's own address; deleting the handle clears that entry, so the
// value becomes collectable. A handle outliving its state does nothing (see TScriptState).
#pragma once

#include <memory>

#include "framework/script/TScriptState.h"
#include "framework/script/lua/lua.h"

class TLuaObjectWrapper {
public:
    // Takes (pops) the value on top of the stack.
    explicit TLuaObjectWrapper(lua_State* state);
    virtual ~TLuaObjectWrapper();
    TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
    TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

    // Pushes the value onto a thread of the same state (the main thread when null); false, with
    // nothing pushed, once the state has closed.
    bool Push(lua_State* onto = nullptr) const;
    // The state's main thread, or null once the state has closed.
    lua_State* GetState() const { return link_.Lock().state; }

protected:
    TScriptStateLink link_;
};

// A script function held by the host (button commands, queued commands).
class TLuaFunction : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;

    // Calls the function with no arguments, errors to "_ALERT"; the stack is left as it was.
    // Returns the call's status; 0 without a call when the value is no longer a function.
    int Call() const;
};

// A coroutine thread kept alive by the host.
class TLuaThread {
public:
    // Makes a new thread of the state.
    explicit TLuaThread(lua_State* state);
    virtual ~TLuaThread();
    TLuaThread(const TLuaThread&) = delete;
    TLuaThread& operator=(const TLuaThread&) = delete;

    lua_State* GetThread() const { return thread_; }

private:
    std::unique_ptr<TLuaObjectWrapper> anchor_;
    lua_State* thread_;
};

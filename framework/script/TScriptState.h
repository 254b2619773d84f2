// The one interpreter state behind a script and the threads made from it. Every TScript on the
// state holds it; it closes the state when the last of them lets go. Wrappers and binding sets
// keep a TScriptStateLink to it, so that they do nothing once the state has closed, and work on
// the state's main thread rather than on whichever coroutine happened to make them (a coroutine
// may be collected long before the state closes).
//
// It also keeps the wrappers handed to bound functions during calls into script code: they are
// deleted when the next call starts while no other call on the state is in progress, never while
// a bound function may still hold them.
#pragma once

#include <memory>
#include <vector>

#include "framework/script/lua/lua.h"

class TLuaObjectWrapper;

class TScriptState : public std::enable_shared_from_this<TScriptState> {
public:
    // Opens a new state, or adopts one that the caller opened (it is closed here all the same).
    static std::shared_ptr<TScriptState> Open(lua_State* adopt = nullptr);
    // The host record of the state a thread belongs to; empty for a state the host did not open,
    // and while the state is closing.
    static std::shared_ptr<TScriptState> Find(lua_State* state);
    // True when the host opened the state (also while it is closing).
    static bool IsHosted(lua_State* state);

    ~TScriptState();
    TScriptState(const TScriptState&) = delete;
    TScriptState& operator=(const TScriptState&) = delete;

    lua_State* GetMainThread() const { return main_; }

    // Takes ownership of a wrapper valid until the next outermost call.
    void AddPending(TLuaObjectWrapper* wrapper);
    // Deletes the pending wrappers unless a call into script code is in progress.
    void ReleasePending();

    // True while the host is inside a call into script code on this state.
    bool IsRunning() const { return runDepth_ > 0; }

    // Marks a host call into script code for its lifetime (null state: nothing to mark).
    class RunScope {
    public:
        explicit RunScope(TScriptState* state);
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        TScriptState* state_;
    };

private:
    explicit TScriptState(lua_State* main) : main_(main) {}

    lua_State* main_;
    int runDepth_ = 0;
    std::vector<TLuaObjectWrapper*> pending_;
};

// A weak hold on the state a wrapper or binding was made in.
class TScriptStateLink {
public:
    explicit TScriptStateLink(lua_State* state);

    // The state to work on while the returned hold lives: its main thread, or null once the
    // state has closed. The hold keeps the state open even if the last script goes meanwhile.
    struct Hold {
        std::shared_ptr<TScriptState> host;
        lua_State* state = nullptr;
        explicit operator bool() const { return state != nullptr; }
    };
    Hold Lock() const;

private:
    std::weak_ptr<TScriptState> host_;
    // Used as it is for a state the host did not open; its owner must keep it open.
    lua_State* unhosted_;
};

// The one interpreter state behind a script and the threads made from it. Every TScript on the
// state holds it; it closes the state when the last of them lets go. Wrappers and binding sets
// keep a TScriptStateLink to it, so that they do nothing once the state has closed, and work on
// the state's main thread rather than on whichever coroutine happened to make them (a coroutine
// may be collected long before the state closes).
//
// It also keeps the host's books on the state: which script owns which thread, and which host
// calls into script code are in progress (values handed to bound functions must live until the
// outermost of them has returned).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/script/lua/lua.h"

class TScript;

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

    void AddScript(TScript* script, lua_State* thread);
    void RemoveScript(TScript* script);
    // The script running on that thread, or null.
    TScript* FindScript(lua_State* thread) const;
    // Who keeps a wrapper made during a call on that thread: the thread's own script, else the
    // innermost script the host is running (a coroutine made by the script itself), else the first
    // live script of the state.
    TScript* FindHolder(lua_State* thread) const;
    // Another live script of the state than this one, or null.
    TScript* FindOtherScript(const TScript* script) const;

    // True while the host is inside a call into script code on this state.
    bool IsRunning() const { return !running_.empty(); }

    // Marks a host call into script code for its lifetime (script may be null for calls that do
    // not belong to a script).
    class RunScope {
    public:
        RunScope(TScriptState* state, TScript* script);
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        TScriptState* state_;
    };

private:
    explicit TScriptState(lua_State* main) : main_(main) {}

    lua_State* main_;
    std::unordered_map<lua_State*, TScript*> scripts_;
    std::vector<TScript*> order_;
    std::vector<TScript*> running_;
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

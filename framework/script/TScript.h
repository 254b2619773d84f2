// One script context: a Lua state with the framework's globals, or a coroutine thread of another
// script's state. It is also a timed task: a coroutine that the script started advances by one
// resume each time the task falls due, which is how scripts wait for time and for messages
// without blocking the main thread. A new script is stopped; add it to a task list (the
// platform's, with TPlatform::AddTask) if it is to run coroutines.
//
// The script's own coroutine runs on its state: RunFunction, RunScript or DoLuaString of code that
// returns a function starts that function as the coroutine, at once, up to its first yield.
//
// The host never resumes or starts a coroutine on a state that is running (from one of the
// script's own bound calls): that is refused and logged. A script must not be deleted from inside
// one of its own runs.
#pragma once

#include <memory>

#include "framework/core/TAnimTask.h"
#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/script/TLuaObjectWrapper.h"
#include "framework/script/TScriptState.h"
#include "framework/script/lua/lua.h"

class TLuaTable;

class TScript : public TAnimTask {
public:
    // The wait state "HandleGetMessage" sets: the coroutine waits for a message or a command.
    static constexpr int kWaitingForMessage = 3;

    // With no state, opens a new one. A state the host opened (a thread of another script's state)
    // is shared; any other state is adopted and closed with the script.
    explicit TScript(lua_State* state = nullptr);
    // Closes the state when this is the last script on it.
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // A new script on a new coroutine thread of this script's state. It shares the globals, so it
    // installs the framework's globals in them again (afterwards "_SCRIPT" names the new script).
    TScript* NewThread();

    // Runs a script file (compiled once while its code is held, see TScriptCode). False for a
    // missing file (silently), a compile error (to "_ALERT") and a run error (logged).
    bool RunScript(const TString& fileName);
    // Compiles and runs a Lua text (length -1, or any length past its end: the whole text). Errors
    // are logged and handed to the script's "LuaErrorMessage" when it has one. Leaves the stack as
    // it found it. With result, the string form of the text's one result lands there ("" when it
    // returned none, or when the text went to the suspended coroutine as a command).
    void DoLuaString(const TString& code, int length = -1, TString* result = nullptr);
    // Calls the function below nargs arguments on top of the stack; returns the status (0 success).
    // On success nresults values replace the function and its arguments (one error value on
    // failure). While the coroutine is suspended, a call wanting at most one result is offered to
    // it as a closure (DeliverCommand), which sees at most six arguments.
    int RunFunction(int nargs, int nresults);
    // Resumes the suspended coroutine with nargs values from the top of the stack; returns the
    // lua_resume status. With no coroutine suspended, a function standing below the values is
    // started as the coroutine instead. The values are consumed; nothing else is left behind.
    int Resume(int nargs);
    // True while the coroutine is suspended inside a yield.
    bool IsYielded() const;

    // Due: resumes the coroutine once; stops the task when it has ended or failed.
    bool Animate() override;
    // Offered a closure (on top of the stack) while the coroutine is suspended; true when taken.
    // This version pops it and declines.
    virtual bool DeliverCommand();

    // Hands over a wrapper that is deleted when the next call into the script's state starts while
    // no other is in progress (never inside the bound call that holds it).
    void AddPending(TLuaObjectWrapper* wrapper);

    // Stack helpers on the script's state.
    double PopNumber();
    TString PopString();
    // Fields 1 to 4 of the table on top (raw, 0 when missing); pops it. A value that is not a
    // table is logged and gives zeros.
    TColor PopColor();
    // The value on top as a boolean (see PopLuaBool); pops it.
    bool PopBool();
    void SetGlobal(const TString& name, const TString& value);
    // A new wrapper (the caller owns it) when the global is a table, else null.
    TLuaTable* GetGlobalTable(const TString& name);

    // The script's state, for the bindings: they push, pop and call on it directly.
    lua_State* GetState() const { return state_; }
    // The search path scripts are given: "assets/?;?;../?;../../?".
    static TString GetLuaPath();

    int GetWaitState() const { return waitState_; }
    void SetWaitState(int waitState) { waitState_ = waitState; }
    // "HandleGetMessage"([delay]): the coroutine waits for a message or a command, or for the
    // delay to pass when one is given; see RegisterMessageFunctions.
    int HandleGetMessage(lua_State* state);

    // The bindings this script made in its state, cleared when it dies.
    TLuaBindingSet& GetBindings() { return bindings_; }

protected:
    // Opens the base, string and table libraries and installs "_ALERT", "DebugOut", the table
    // dump functions and "_SCRIPT".
    void RegisterBaseFunctions();

private:
    TScript(std::shared_ptr<TScriptState> host, std::unique_ptr<TLuaThread> thread);

    // The running script wants at most one result from a call: hands it to the coroutine as a
    // closure. Leaves the closure on top when it was not taken.
    int OfferToCoroutine(int nargs, bool* taken);
    void StartCoroutine();
    // After a successful resume or start: a suspended coroutine keeps nothing of the host on its
    // stack; an ended one leaves the stack as it was below the coroutine, plus keep values.
    void SettleStack(int keep);
    // The state is executing (a call is active and it is not suspended).
    bool IsRunning() const;

    std::shared_ptr<TScriptState> host_;
    std::unique_ptr<TLuaThread> owningThread_;
    lua_State* state_;
    int waitState_ = 0;
    // The stack height below the coroutine's function when it was started.
    int coroutineFloor_ = 0;
    TLuaBindingSet bindings_;
};

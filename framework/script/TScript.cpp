/*
 * Builds and drives a script context: the constructors find or open the host state, then install
 * the base libraries and the host globals. Calls go through RunFunction, which releases pending
 * wrappers, offers single-result calls to a suspended coroutine and starts a returned function as
 * the coroutine. Resume and Animate then advance that coroutine, and SettleStack trims what each
 * step leaves on the stack. DoLuaString and RunScript load code and send errors to the log, to
 * "_ALERT" or to the script's "LuaErrorMessage".
 */
#include "framework/script/TScript.h"

#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/script/LuaValues.h"
#include "framework/script/ScriptCalls.h"
#include "framework/script/ScriptHostTexts.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScriptCode.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lualib.h"

namespace {

// "_ALERT": logs the value on top as a script error.
int LogScriptError(lua_State* state) {
    // With an empty stack there is no error value, so an empty text is logged.
    DebugLog("Lua error: %s", lua_gettop(state) > 0 ? GetLuaString(state, -1).CStr() : "");
    return 0;
}

// "DebugOut": scripts may describe what they do; the release program keeps quiet about it.
void DiscardDebugOutput(TString) {}

// Runs one of the host's own Lua texts, protected (run errors are logged by CallWithAlert).
void RunHostText(lua_State* state, const char* source, const char* chunkName) {
    // The guard drops the compile error or the call's leftovers, whatever the outcome.
    TLuaStackGuard guard(state);
    if (luaL_loadbuffer(state, source, std::strlen(source), chunkName) != 0) {
        DebugLog("Lua error: %s", GetLuaString(state, -1).CStr());
        return;
    }
    CallWithAlert(state, 0, 0);
}

std::shared_ptr<TScriptState> HostFor(lua_State* state) {
    // No state: a fresh one is opened. A state the host already knows is shared with its other
    // scripts; any other state is adopted.
    if (!state) return TScriptState::Open();
    if (TScriptState::IsHosted(state)) return TScriptState::Find(state);
    return TScriptState::Open(state);
}

}  // namespace

TScript::TScript(lua_State* state) : TAnimTask(nullptr), host_(HostFor(state)) {
    state_ = state ? state : host_->GetMainThread();
    // Every new script begins stopped, so it advances coroutines only once it is scheduled.
    Stop();
    RegisterBaseFunctions();
}

TScript::TScript(std::shared_ptr<TScriptState> host, std::unique_ptr<TLuaThread> thread)
    : TAnimTask(nullptr), host_(std::move(host)), owningThread_(std::move(thread)), state_(owningThread_->GetThread()) {
    Stop();
    RegisterBaseFunctions();
}

TScript::~TScript() {
    bindings_.Clear();
    owningThread_.reset();
}

// The new thread is made on this script's state and anchored there, and the new script shares the
// same host.
TScript* TScript::NewThread() { return new TScript(host_, std::make_unique<TLuaThread>(state_)); }

TString TScript::GetLuaPath() { return "assets/?;?;../?;../../?"; }

void TScript::RegisterBaseFunctions() {
    TLuaStackGuard guard(state_);
    luaopen_base(state_);
    luaopen_string(state_);
    luaopen_table(state_);
    // Drops whatever the luaopen calls left on the stack, back to the height the guard saved.
    lua_settop(state_, guard.SavedTop());
    lua_pushcfunction(state_, &LogScriptError);
    SetRawGlobal(state_, "_ALERT");
    RegisterLuaFunction(state_, "DebugOut", &DiscardDebugOutput);
    RunHostText(state_, kDumpTableSource, kDumpTableChunkName);
    // "_SCRIPT" is set last, so on a shared state it ends up naming this script.
    lua_pushlightuserdata(state_, this);
    SetRawGlobal(state_, "_SCRIPT");
}

bool TScript::IsYielded() const { return lua_isyielded(state_) != 0; }

// A frame other than the base that is not a yield means a call is active right now.
bool TScript::IsRunning() const { return !IsYielded() && CurrentLuaFrame(state_) != 0; }

void TScript::AddPending(TLuaObjectWrapper* wrapper) { host_->AddPending(wrapper); }

int TScript::RunFunction(int nargs, int nresults) {
    // Wrappers pending from earlier bound calls are freed before any new call starts.
    host_->ReleasePending();
    TScriptState::RunScope run(host_.get());
    // Only calls wanting at most one result are offered; other calls run directly even while the
    // coroutine is suspended.
    if (IsYielded() && nresults <= 1) {
        bool taken = false;
        const int status = OfferToCoroutine(nargs, &taken);
        if (status != 0 || taken) return status;
        // An untaken closure now stands in the function's place with no arguments, so the call
        // below runs it.
        nargs = 0;
    }
    const int status = CallWithAlert(state_, nargs, nresults);
    if (status != 0) {
        if (nresults > 1) {
            DebugLog("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults, status);
        }
        return status;
    }
    // Example: code ending in "return function() ... end" leaves that function as its one result,
    // and it becomes the coroutine at once unless one is already suspended.
    if (nresults == 1 && !IsYielded() && lua_isfunction(state_, -1)) StartCoroutine();
    return 0;
}

int TScript::OfferToCoroutine(int nargs, bool* taken) {
    // The callee's stack index; GetClosure is inserted there so that it receives the callee and
    // its arguments.
    const int function = lua_gettop(state_) - nargs;
    PushRawGlobal(state_, "GetClosure");
    if (lua_isnil(state_, -1)) {
        lua_pop(state_, 1);
        RunHostText(state_, kGetClosureSource, kGetClosureSource);
        PushRawGlobal(state_, "GetClosure");
    }
    lua_insert(state_, function);
    const int status = CallWithAlert(state_, nargs + 1, 1);
    if (status != 0) return status;
    // The closure is anchored first, so it survives DeliverCommand popping it and can be pushed
    // again.
    const TLuaFunction closure(state_);
    closure.Push(state_);
    if (DeliverCommand()) {
        *taken = true;
        return 0;
    }
    closure.Push(state_);
    return 0;
}

bool TScript::DeliverCommand() {
    lua_pop(state_, 1);
    return false;
}

void TScript::StartCoroutine() {
    // Starting a coroutine on a state that is in the middle of a call is refused.
    if (IsRunning()) {
        DebugLog("TScript::RunFunction: the script is running; the function it returned is not started");
        return;
    }
    if (IsStopped()) Schedule(0, true, true, false);
    // The function on top is the coroutine body, so the floor is the height just below it.
    coroutineFloor_ = lua_gettop(state_) - 1;
    const int status = lua_resume(state_, 0);
    if (status != 0) {
        // The error value stands as the call's one result.
        DebugLog("lua_resume error: %s", GetLuaString(state_, -1).CStr());
        return;
    }
    // Example: after a yield the stack is emptied and one nil stands as the result; when the body
    // ends with a floor of 3, the height becomes 4.
    SettleStack(1);
}

void TScript::SettleStack(int keep) {
    if (IsYielded()) {
        // The suspended coroutine's stack is its own, so the host keeps only keep nils there as
        // placeholders.
        lua_settop(state_, 0);
        for (int i = 0; i < keep; i++) lua_pushnil(state_);
    } else {
        lua_settop(state_, coroutineFloor_ + keep);
    }
}

int TScript::Resume(int nargs) {
    host_->ReleasePending();
    if (IsRunning()) {
        lua_pop(state_, nargs);
        DebugLog("TScript::Resume: the script is running; resume refused");
        return LUA_ERRRUN;
    }
    if (!IsYielded()) {
        // At the base of the state a function below the arguments is started as the coroutine;
        // without one there is nothing to resume (said here, before lua_resume would empty the stack).
        if (lua_gettop(state_) <= nargs || !lua_isfunction(state_, -nargs - 1)) {
            // The value that stood where the function belongs goes with the arguments.
            lua_pop(state_, lua_gettop(state_) > nargs ? nargs + 1 : nargs);
            DebugLog("lua_resume ERROR: %s", "cannot resume dead coroutine");
            return LUA_ERRRUN;
        }
        // Example: height 5 with 2 arguments puts the function at 3, so the floor is 2.
        coroutineFloor_ = lua_gettop(state_) - nargs - 1;
    }
    TScriptState::RunScope run(host_.get());
    const int status = lua_resume(state_, nargs);
    if (status != 0) {
        DebugLog("lua_resume ERROR: %s", GetLuaString(state_, -1).CStr());
        // The error value is dropped, so a failed resume leaves nothing behind.
        lua_pop(state_, 1);
        return status;
    }
    SettleStack(0);
    return 0;
}

bool TScript::Animate() {
    if (!IsYielded()) {
        // Ended meanwhile (during a delivery, say). A running script is left to finish.
        if (!IsRunning()) Stop();
        return true;
    }
    // Stops the task when the resume failed or the coroutine ran to its end on this step.
    if (Resume(0) != 0 || !IsYielded()) Stop();
    return true;
}

void TScript::DoLuaString(const TString& code, int length, TString* result) {
    TLuaStackGuard guard(state_);
    if (result) *result = TString();
    const unsigned textLength = code.Length();
    // Example: a 10-character text with length -1 or 25 compiles all 10 characters; length 4
    // compiles the first 4.
    const unsigned size = (length < 0 || static_cast<unsigned>(length) > textLength) ? textLength : length;
    const char* phase = "parsing";
    // The code text itself serves as the chunk name, so error messages quote it.
    int status = luaL_loadbuffer(state_, code.CStr(), size, code.CStr());
    if (status == 0) {
        phase = "running";
        status = RunFunction(0, 1);
        if (status == 0) {
            // The result is collected before the guard restores the stack.
            if (result && lua_gettop(state_) == guard.SavedTop() + 1) *result = GetLuaString(state_, -1);
            return;
        }
    }
    const int type = lua_type(state_, -1);
    // Only string or number error values can be formatted into the message; any other value is
    // left for the guard to drop.
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return;
    const TString text = TString::Format("Lua Error: %s\n\twhen %s", GetLuaString(state_, -1).CStr(), phase);
    DebugLog("DoLuaString %s %s", code.CStr(), text.CStr());
    PushRawGlobal(state_, "LuaErrorMessage");
    // Without a global "LuaErrorMessage" the error goes only to the log.
    if (lua_isnil(state_, -1)) return;
    PushLuaString(state_, text);
    TScriptState::RunScope run(host_.get());
    CallWithAlert(state_, 1, 0);
}

bool TScript::RunScript(const TString& fileName) {
    if (fileName.IsEmpty() || !FileExists(fileName)) return false;
    TLuaStackGuard guard(state_);
    TString errorText;
    const std::shared_ptr<TScriptCode> code = TScriptCode::Get(fileName, GetLuaPath(), &errorText);
    if (!code || luaL_loadbuffer(state_, code->GetCode().data(), code->GetLength(), fileName.CStr()) != 0) {
        // A compile error leaves its message on the stack, while a failed code lookup reports
        // through errorText.
        const TString message = !errorText.IsEmpty() || !code ? errorText : GetLuaString(state_, -1);
        TScriptState::RunScope run(host_.get());
        AlertScriptError(state_, message);
        return false;
    }
    const int status = RunFunction(0, 1);
    if (status != 0) {
        DebugLog("Failed to run script %s: %d", fileName.CStr(), status);
        return false;
    }
    return true;
}

double TScript::PopNumber() {
    const double value = lua_tonumber(state_, -1);
    lua_pop(state_, 1);
    return value;
}

TString TScript::PopString() {
    TString value = GetLuaString(state_, -1);
    lua_pop(state_, 1);
    return value;
}

TColor TScript::PopColor() { return PopLuaColor(state_); }

bool TScript::PopBool() { return PopLuaBool(state_); }

void TScript::SetGlobal(const TString& name, const TString& value) {
    PushLuaString(state_, value);
    SetRawGlobal(state_, name.CStr());
}

TLuaTable* TScript::GetGlobalTable(const TString& name) {
    PushRawGlobal(state_, name.CStr());
    if (!lua_istable(state_, -1)) {
        lua_pop(state_, 1);
        return nullptr;
    }
    // The wrapper pops the table on top, and the caller must delete it.
    return new TLuaTable(state_);
}

int TScript::HandleGetMessage(lua_State* state) {
    // A nil delay is no delay: Lua passes an omitted trailing argument as nil.
    if (lua_gettop(state) == 1 && !lua_isnil(state, 1)) {
        Schedule(static_cast<uint32_t>(LuaNumberToInt(lua_tonumber(state, 1))), true, true, false);
    } else {
        Stop();
    }
    waitState_ = kWaitingForMessage;
    PushRawGlobal(state, "gYieldResult");
    // The value of "gYieldResult" goes to the resumer as the yield's one value; when the global is
    // unset, that value is nil.
    return lua_yield(state, 1);
}

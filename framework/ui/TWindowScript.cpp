/*
 * Drives the UI script, a Lua state that builds windows from tables and receives the messages
 * meant for it. Each registered type name becomes a Lua function that tags its table with the
 * name. CreateFromTable looks that name up to make the window and adds it under the current
 * window, which is the top of windowStack_. The stack holds the current modal at the bottom and
 * the windows being built above it; the manager resets and trims it. Messages either wait in Lua
 * queues or, while the script is suspended waiting for one, resume it.
 */
#include "framework/ui/TWindowScript.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/script/LuaValues.h"
#include "framework/script/MessageFunctions.h"
#include "framework/script/ScriptCalls.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScriptState.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TTextEdit.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowStyle.h"
#include "framework/ui/WindowScriptLibrary.h"

namespace {

// Pushes the script value of a message; the script owns what it holds from then on.
void PushMessageValue(lua_State* state, TMessage* msg) {
    if (msg->IsKindOf(TLuaMessageWrapper::TypeKey())) {
        // The script's own message goes back to it; the wrapper that carried it is done.
        static_cast<TLuaMessageWrapper*>(msg)->GetScriptMessage().Push(state);
        delete msg;
        return;
    }
    // The target served the message's way here; a script that posts it again must not send it to
    // a window that may be gone by then.
    msg->target = nullptr;
    LuaPushMessage(state, msg);
}

void SetNumberGlobal(lua_State* state, const char* name, int value) {
    lua_pushnumber(state, value);
    SetRawGlobal(state, name);
}

}  // namespace

// RegisterType runs Lua text, so the message functions and the script's own functions are
// registered first, and the library runs only after the five built-in types exist.
TWindowScript::TWindowScript(TStringTable& strings) : strings_(strings) {
    RegisterMessageFunctions(*this, strings);
    RegisterFunctions();
    RegisterType("Bitmap", TImage::GetCreateFunction());
    RegisterType("Button", TButton::GetCreateFunction());
    RegisterType("Text", TText::GetCreateFunction());
    RegisterType("TextEdit", TTextEdit::GetCreateFunction());
    RegisterType("Window", TWindow::GetCreateFunction());
    RunLibrary();
}

// The manager lets go of its script only when that script is this one, so a script adopted since
// keeps its place.
TWindowScript::~TWindowScript() {
    StopMovie();
    if (TWindowManager* manager = TWindowManager::GetInstance(); manager && manager->GetScript() == this)
        manager->SetScript(nullptr);
    typeRegistry_.clear();
    windowStack_.clear();
}

// The guard restores the Lua stack on every return, including a failed load, where the error text
// is left on it.
void TWindowScript::RunLibrary() {
    lua_State* state = GetState();
    TLuaStackGuard guard(state);
    const char* source = reinterpret_cast<const char*>(kWindowScriptLibrary);
    if (luaL_loadbuffer(state, source, kWindowScriptLibrarySize, "gScreenInit") != 0) {
        DebugLog("Lua error: %s", GetLuaString(state, -1).CStr());
        return;
    }
    const std::shared_ptr<TScriptState> host = TScriptState::Find(state);
    TScriptState::RunScope run(host.get());
    CallWithAlert(state, 0, 0);
}

// For "Button" this gives a Lua function Button(table) that calls Creating('Button', table), sets
// table.typename to 'Button' and returns a function calling DoWindow(table). The name appears
// three times in the source.
TString TWindowScript::MakeConstructorText(const TString& typeName) {
    const char* name = typeName.CStr();
    return TString::Format(
        "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn function() DoWindow( table ) "
        "end end;",
        name, name, name);
}

// Registering a name again redefines its Lua function and replaces its creator. A null creator is
// kept, and CreateFromTable then makes no window.
bool TWindowScript::RegisterType(const TString& typeName, TWindowCreateFunc create) {
    // The name is pasted into Lua source: only a plain name may go there.
    if (!IsLuaName(typeName)) {
        DebugLog("RegisterType: \"%s\" cannot name a window type", typeName.CStr());
        return false;
    }
    DoLuaString(MakeConstructorText(typeName));
    typeRegistry_[typeName] = create;
    return true;
}

// With null the stack is left empty, and CurrentWindowFor reports that there is no current window.
void TWindowScript::SetCurrentModal(TWindow* window) {
    windowStack_.clear();
    if (window) windowStack_.push_back(window);
}

void TWindowScript::PushWindow(TWindow* window) {
    if (window) windowStack_.push_back(window);
}

// Only shrinks: a depth at or above the size leaves the stack as it is.
void TWindowScript::TrimWindowStack(size_t depth) {
    if (windowStack_.size() > depth) windowStack_.resize(depth);
}

void TWindowScript::ForgetWindow(const TWindow* window) {
    windowStack_.erase(std::remove(windowStack_.begin(), windowStack_.end(), window), windowStack_.end());
}

TWindow* TWindowScript::CurrentWindowFor(const char* function) const {
    TWindow* current = GetCurrentWindow();
    if (!current) DebugLog("%s: there is no current window", function);
    return current;
}

// A table without typename looks up "" and gives no window unless that name was registered.
bool TWindowScript::CreateFromTable(const TLuaTable* table) {
    TWindowStyle style(table);
    const TString typeName = style.GetString("typename", "");
    const auto found = typeRegistry_.find(typeName);
    // An identity-only class (one that cannot be made by name) gives no window.
    TWindow* window = found != typeRegistry_.end() && found->second ? found->second() : nullptr;
    if (!window) {
        DebugLog("GenericCreate: the type \"%s\" makes no window; the rest of its table is skipped",
                 typeName.CStr());
        return false;
    }
    return CreateWindow(window, style);
}

// When there is no parent or the parent refuses it, the window is deleted here. Pushing it makes
// it the parent of the windows made next, and gDialogWidth and gDialogHeight give its size after
// Init.
bool TWindowScript::CreateWindow(TWindow* window, TWindowStyle& style) {
    TWindow* parent = CurrentWindowFor("GenericCreate");
    if (!parent || !parent->AddChild(window, true)) {
        if (parent) DebugLog("GenericCreate: a %s was refused by its parent; it is deleted", window->GetClassName());
        delete window;
        return false;
    }
    window->Init(style);
    windowStack_.push_back(window);
    lua_State* state = GetState();
    SetNumberGlobal(state, "gDialogWidth", window->GetWidth());
    SetNumberGlobal(state, "gDialogHeight", window->GetHeight());
    if (createHook_) createHook_->OnWindowCreated(window, style);
    return true;
}

bool TWindowScript::PostMessage(TMessage* msg, const TLuaFunction* command) {
    lua_State* state = GetState();
    // When the script is not suspended, the message and command are appended to gMessageQueue and
    // gCommandQueue through temporary globals that are cleared at once.
    if (!IsYielded()) {
        if (msg) {
            PushMessageValue(state, msg);
            SetRawGlobal(state, "gMessageToQueue");
            DoLuaString("table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;");
        }
        if (command && command->Push(state)) {
            SetRawGlobal(state, "gMessageCommand");
            DoLuaString("table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;");
        }
        return true;
    }
    if (GetWaitState() != kWaitingForMessage) {
        // Nothing would ever read the message.
        if (command) command->Call();
        delete msg;
        return false;
    }
    // With no message, a new TMessage(8, "", nullptr) is pushed, so the script always resumes with
    // a message value. The command, when it can be pushed, comes as the second value.
    PushMessageValue(state, msg ? msg : new TMessage(8, "", nullptr));
    int values = 1;
    if (command && command->Push(state)) values = 2;
    if (Resume(values) != 0) SetWaitState(0);
    return true;
}

// The command must already be on top of the stack: a nil is slipped under it, so the script
// resumes with nil as its message and the command second. A failed resume resets the wait state.
bool TWindowScript::DeliverCommand() {
    lua_State* state = GetState();
    lua_pushnil(state);
    lua_insert(state, -2);
    if (Resume(2) == 0) return true;
    SetWaitState(0);
    return false;
}

// Returns the earlier setting, so a caller can put it back.
bool TWindowScript::SetLabelLookup(bool on) {
    const bool previous = labelLookup_;
    labelLookup_ = on;
    return previous;
}

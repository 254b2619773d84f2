// The window script's functions for building window trees, for modal windows and for messages.
// Every function that acts on "the current window" logs and does nothing while there is none.
#include "framework/core/DebugLog.h"
#include "framework/core/PlatformTime.h"
#include "framework/core/TPlatform.h"
#include "framework/script/LuaBinding.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TLuaTable.h"
#include "framework/ui/TFlashHost.h"
#include "framework/ui/TLayeredWindow.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "framework/ui/TWindowStyle.h"

namespace {

// These thin wrappers let the platform's time, configuration, switches and clipboard be bound as
// plain script functions; StringToClipboard gives false when there is no platform.
uint32_t GetTimer() { return GetPlatformTime(); }

TString GetConfig(TString key, TString fallback) { return TPlatform::GetConfig(key, fallback); }

bool IsEnabled(TString name) { return TPlatform::IsEnabled(name); }

bool StringToClipboard(TString text) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->StringToClipboard(text);
}

// The message value given to "PostMessage", wrapped for posting; null (logged) for anything else.
TLuaMessageWrapper* WrapScriptMessage(lua_State* state, const char* function) {
    // Only argument 1 is checked, and a call with no arguments is refused in the same way as a
    // wrong value.
    if (lua_gettop(state) < 1 || !LuaToMessage(state, 1)) {
        DebugLog("%s: the value is not a message; nothing is posted", function);
        return nullptr;
    }
    // Extra arguments are dropped so that the message is the only value on the stack when the
    // wrapper is made.
    lua_settop(state, 1);
    return new TLuaMessageWrapper(state);
}

}  // namespace

// Each name is the global that the script calls. Member functions are bound to this script and the
// four free functions to no object. The script's PostMessage reaches PostScriptMessage, not the
// C++ PostMessage that receives unclaimed messages.
void TWindowScript::RegisterFunctions() {
    lua_State* state = GetState();
    TLuaBindingSet& bindings = GetBindings();
    bindings.Bind(state, "GenericCreate", this, &TWindowScript::GenericCreate);
    bindings.Bind(state, "PostCreate", this, &TWindowScript::PostCreate);
    bindings.Bind(state, "PopWindow", this, &TWindowScript::PopWindow);
    bindings.Bind(state, "SetWindowName", this, &TWindowScript::SetWindowName);
    bindings.Bind(state, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
    bindings.Bind(state, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
    bindings.Bind(state, "RealSetFocus", this, &TWindowScript::RealSetFocus);
    bindings.Bind(state, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    bindings.Bind(state, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    bindings.Bind(state, "GetLabel", this, &TWindowScript::GetLabel);
    bindings.Bind(state, "SetLabel", this, &TWindowScript::SetLabel);
    bindings.Bind(state, "_SetBitmap", this, &TWindowScript::SetBitmap);
    bindings.Bind(state, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    bindings.Bind(state, "SetCommand", this, &TWindowScript::SetCommand);
    bindings.Bind(state, "EnableWindow", this, &TWindowScript::EnableWindow);
    bindings.Bind(state, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
    bindings.Bind(state, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
    bindings.Bind(state, "FillRect", this, &TWindowScript::FillRect);
    bindings.BindFunction(state, "GetTimer", &GetTimer);
    bindings.BindFunction(state, "GetConfig", &GetConfig);
    bindings.BindFunction(state, "IsEnabled", &IsEnabled);
    bindings.BindFunction(state, "StringToClipboard", &StringToClipboard);
    bindings.Bind(state, "DoPopModal", this, &TWindowScript::DoPopModal);
    bindings.Bind(state, "StartMovie", this, &TWindowScript::StartMovie);
    bindings.Bind(state, "StopMovie", this, &TWindowScript::StopMovie);
    bindings.Bind(state, "PostMessage", this, &TWindowScript::PostScriptMessage);
    bindings.Bind(state, "PostMessageToParent", this, &TWindowScript::PostScriptMessageToParent);
    bindings.Bind(state, "PushModal", this, &TWindowScript::PushModal);
    bindings.Bind(state, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    bindings.Bind(state, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    bindings.Bind(state, "SetPosition", this, &TWindowScript::SetPosition);
    bindings.Bind(state, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    bindings.Bind(state, "UpdateWindow", this, &TWindowScript::UpdateWindow);
}

// (table) -> whether a window was made; the library skips the rest of a table that made none.
int TWindowScript::GenericCreate(lua_State* state) {
    // Exactly one boolean is returned in every case so the library can test the result; a table
    // that no wrapper can be made from also gives false.
    bool made = false;
    if (!lua_istable(state, 1)) {
        DebugLog("GenericCreate: the value is not a window table");
    } else if (TLuaTable* table = TLuaTable::CreateFromStack(state, 1)) {
        made = CreateFromTable(table);
    }
    lua_pushboolean(state, made ? 1 : 0);
    return 1;
}

void TWindowScript::PostCreate(TLuaTable* table) {
    TWindow* current = CurrentWindowFor("PostCreate");
    if (!current) return;
    // The style reads the table through the default-style cascade, so properties missing from it
    // still come from gCurrentDefaultStyle.
    TWindowStyle style(table);
    current->PostCreate(style);
}

void TWindowScript::PopWindow() {
    // An unbalanced pop only logs, and the stack is left empty rather than underflowed.
    if (windowStack_.empty()) {
        DebugLog("PopWindow: the window stack is empty");
        return;
    }
    windowStack_.pop_back();
}

void TWindowScript::SetWindowName(TString name) {
    if (TWindow* current = CurrentWindowFor("SetWindowName")) current->SetWindowName(name);
}

void TWindowScript::DoSelectLayer(uint32_t layer) {
    // A current window that is not a layered window is passed over silently; only a missing
    // current window is logged.
    if (TLayeredWindow* layered = TLayeredWindow::Cast(CurrentWindowFor("DoSelectLayer"))) layered->SelectLayer(layer);
}

void TWindowScript::DoFitToChildren() {
    if (TWindow* current = CurrentWindowFor("DoFitToChildren")) current->FitToChildren();
}

void TWindowScript::RealSetFocus(TString name) {
    TWindow* current = CurrentWindowFor("RealSetFocus");
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!current || !manager) return;
    // The name is looked up only below the current window, and the window found, or null when none
    // has that name, is handed to the manager.
    manager->SetFocusWindow(current->FindChild(name));
}

void TWindowScript::DestroyWindow(TString name) {
    TWindow* current = CurrentWindowFor("DestroyWindow");
    TWindow* found = current ? current->FindChild(name) : nullptr;
    // A nested dialog's command may name a dialog it lies in, which then goes with everything in it.
    for (TWindow* outer = current ? current->GetParent() : nullptr; !found && outer; outer = outer->GetParent())
        if (outer->GetName() == name) found = outer;
    // With the current window inside "options" inside "main", DestroyWindow("options") finds no
    // child of that name and climbs to "options"; a found window with no parent is left alone.
    if (!found || !found->GetParent()) return;
    // The window is unlinked first so its parent no longer holds it; the manager then closes it,
    // or it is deleted directly when there is no manager.
    found->GetParent()->RemoveChild(found);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->CloseWindow(found);
    else delete found;
}

int TWindowScript::CreateCloseMessage(lua_State* state) {
    TWindow* current = CurrentWindowFor("CreateCloseMessage");
    if (!current) return 0;
    // The message names the current window by its id string; with no current window nothing is
    // pushed and the script receives no value.
    LuaPushMessage(state, new TMessage(1, current->GetIdString(), nullptr));
    return 1;
}

void TWindowScript::DoPopModal(TString name) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoPopModal(name);
}

bool TWindowScript::StartMovie(TString path, bool version6, bool interactive) {
    StopMovie();
    if (path.IsEmpty()) return false;
    movie_ = std::make_unique<TFlashHost>(path);
    if (movie_->Start(false, version6, interactive)) return true;
    movie_.reset();
    return false;
}

void TWindowScript::StopMovie() { movie_.reset(); }

bool TWindowScript::IsMoviePlaying() { return movie_ && movie_->IsPlaying(); }

int TWindowScript::PostScriptMessage(lua_State* state) {
    TLuaMessageWrapper* wrapper = WrapScriptMessage(state, "PostMessage");
    if (!wrapper) return 0;
    // The manager takes the wrapper; when there is no manager it is deleted here instead.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PostMessage(wrapper);
    else delete wrapper;
    return 0;
}

int TWindowScript::PostScriptMessageToParent(lua_State* state) {
    TLuaMessageWrapper* wrapper = WrapScriptMessage(state, "PostMessageToParent");
    if (!wrapper) return 0;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) {
        delete wrapper;
        return 0;
    }
    // With no modal window the message goes without a target.
    TWindow* top = manager->GetTopModal();
    // The target is the window that holds the top modal window, so the message goes one level out
    // of the current dialog.
    wrapper->target = top ? top->GetParent() : nullptr;
    manager->PostMessage(wrapper);
    return 0;
}

TString TWindowScript::PushModal(TString name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return TString();
    TModalWindow* modal = new TModalWindow;
    modal->SetWindowName(name);
    manager->PushModal(modal);
    // The id string lets the script name the new modal window later; without a manager no window
    // is made and an empty string is returned.
    return modal->GetIdString();
}

void TWindowScript::ClearModalChildren() {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* top = manager ? manager->GetTopModal() : nullptr;
    if (!top) return;
    // Tasks are deleted before the children, and the emptied modal window is then left with zero
    // size at position 0, 0.
    if (TModalWindow* modal = TModalWindow::Cast(top)) modal->DeleteTasks();
    top->DeleteChildren();
    top->SetSize(0, 0);
    top->SetPosition(0, 0);
}

int TWindowScript::GetWindowDepth() {
    TWindowManager* manager = TWindowManager::GetInstance();
    int depth = 0;
    // The count covers the top modal window and every ancestor, so a modal window directly under a
    // parentless root gives 2; with no manager or no modal window the result is 0.
    for (TWindow* w = manager ? manager->GetTopModal() : nullptr; w; w = w->GetParent()) ++depth;
    return depth;
}

void TWindowScript::SetPosition(TString name, int x, int y) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* top = manager ? manager->GetTopModal() : nullptr;
    TWindow* found = top ? top->FindChild(name) : nullptr;
    if (!found) return;
    const TWindow* parent = found->GetParent();
    // Only the first rule field depends on the window, and it is set when there is a parent. x and
    // y are resolved against the window's size and its parent's size (0 without a parent), and
    // only the resolved positions are applied.
    const TLayoutAxisRule rule{parent != nullptr, false, false, false};
    const TLayoutAxis across = ResolveLayoutValue(x, found->GetWidth(), parent ? parent->GetWidth() : 0, rule);
    const TLayoutAxis down = ResolveLayoutValue(y, found->GetHeight(), parent ? parent->GetHeight() : 0, rule);
    found->SetPosition(across.position, down.position);
}

void TWindowScript::UpdateWindow() {
    // The whole manager is invalidated, not a single window.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

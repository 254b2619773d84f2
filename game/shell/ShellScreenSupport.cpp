#include "game/shell/ShellScreenSupport.h"

#include <cstring>

#include "engine/CBaseState.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/script/TScript.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"

namespace {

constexpr const char* kPlayScreenClass = "CPlayState";

Velox::CBaseState* FindPlayScreenIn(TWindow* window) {
    if (std::strcmp(window->GetClassName(), kPlayScreenClass) == 0 &&
        window->IsKindOf(Velox::CBaseState::GetCreateFunction()))
        return static_cast<Velox::CBaseState*>(window);
    for (TWindow* child : window->GetChildren())
        if (Velox::CBaseState* found = FindPlayScreenIn(child)) return found;
    return nullptr;
}

}  // namespace

TString ShellString(const TString& label) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetStringTable()->GetString(label) : label;
}

lua_State* ShellScriptState() {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

TWindow* FindScreenWindow(TWindow* screen, const char* name) {
    TWindow* holder = screen->GetParentModal();
    if (holder == nullptr) holder = screen;
    return holder->FindChild(name);
}

void ShowWindow(TWindow* window, bool show) {
    if (window == nullptr) return;
    const uint32_t flags = window->GetWindowFlags();
    window->SetWindowFlags(show ? flags | kWindowVisible : flags & ~kWindowVisible);
}

bool IsWindowShown(const TWindow* window) { return window != nullptr && (window->GetWindowFlags() & kWindowVisible); }

void SetWindowText(TWindow* window, const TString& text) {
    if (TText* shown = TText::Cast(window)) shown->SetText(text);
}

Velox::CBaseState* FindPlayScreen() {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* root = manager ? manager->GetScreen() : nullptr;
    return root ? FindPlayScreenIn(root) : nullptr;
}

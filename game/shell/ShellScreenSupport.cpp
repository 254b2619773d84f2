/*
 * Thin, null-tolerant wrappers that let the shell's screens reach the window manager's script, the
 * string tables, the current player's settings and their windows. Each service first looks up its
 * singleton and quietly falls back to a null, a default or the bare label when that singleton is
 * missing. The play screen is found by walking the window tree from the manager's screen root.
 */
#include "game/shell/ShellScreenSupport.h"

#include <cstring>

#include "engine/CBaseState.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/script/TScript.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"

namespace {

constexpr const char* kPlayScreenClass = "CPlayState";

// Depth-first search from this window. A window matches only if both its class name and its kind
// agree, so a window that merely borrows the name is passed over.
Velox::CBaseState* FindPlayScreenIn(TWindow* window) {
    if (std::strcmp(window->GetClassName(), kPlayScreenClass) == 0 &&
        window->IsKindOf(Velox::CBaseState::GetCreateFunction()))
        return static_cast<Velox::CBaseState*>(window);
    // Children are searched in their listed order, and the first match found at any depth wins.
    for (TWindow* child : window->GetChildren())
        if (Velox::CBaseState* found = FindPlayScreenIn(child)) return found;
    return nullptr;
}

}  // namespace

TWindowScript* ShellUiScript() {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetScript() : nullptr;
}

lua_State* ShellScriptState() {
    TWindowScript* script = ShellUiScript();
    return script ? script->GetState() : nullptr;
}

TString ShellString(const TString& label, const TString& p1, const TString& p2) {
    // The UI script's table, else the platform's; a table with no rows has not been read, and
    // the label stands in for its text.
    const TStringTable* strings = TWindowScript::FindStrings();
    // An empty script table counts the same as a missing one, so the platform's table is tried
    // next.
    if (strings == nullptr || strings->GetCount() == 0) {
        TPlatform* platform = TPlatform::GetInstance();
        strings = platform ? platform->GetStringTable() : nullptr;
    }
    // With neither table loaded, the label itself is returned and p1 and p2 are dropped:
    // ShellString("nosave_nokey") yields "nosave_nokey".
    return strings && strings->GetCount() > 0 ? strings->GetString(label, p1, p2) : label;
}

int CurrentUserInt(const TString& key, int fallback) {
    const CGameSettings* settings = CGameSettings::GetInstance();
    return settings ? settings->GetPlayerInt(key, fallback) : fallback;
}

void SetCurrentUserInt(const TString& key, int value) {
    if (CGameSettings* settings = CGameSettings::GetInstance()) settings->SetPlayerInt(key, value);
}

void ShowChild(TWindow* parent, const TString& name, bool show) { ShowWindow(parent ? parent->FindChild(name) : nullptr, show); }

TText* FindText(TWindow* parent, const TString& name) { return parent ? TText::Cast(parent->FindChild(name)) : nullptr; }

// The screen must not be null. The search starts from the enclosing modal window, so it also finds
// siblings the modal holds beside the screen.
TWindow* FindScreenWindow(TWindow* screen, const char* name) {
    TWindow* holder = screen->GetParentModal();
    if (holder == nullptr) holder = screen;
    return holder->FindChild(name);
}

void ShowWindow(TWindow* window, bool show) {
    if (window == nullptr) return;
    const uint32_t flags = window->GetWindowFlags();
    // Only the visible bit changes. Every other flag the window carries is written back unchanged.
    window->SetWindowFlags(show ? flags | kWindowVisible : flags & ~kWindowVisible);
}

bool IsWindowShown(const TWindow* window) { return window != nullptr && (window->GetWindowFlags() & kWindowVisible); }

void SetWindowText(TWindow* window, const TString& text) {
    if (TText* shown = TText::Cast(window)) shown->SetText(text);
}

Velox::CBaseState* FindPlayScreen() {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* root = manager ? manager->GetScreen() : nullptr;
    // Null when no window manager or screen root exists yet, for example before the UI has
    // started.
    return root ? FindPlayScreenIn(root) : nullptr;
}

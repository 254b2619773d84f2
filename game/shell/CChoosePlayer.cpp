/*
 * Backs the player-choice dialog. The constructor exposes three of the window's methods, and a
 * mark-up escaping function, to the UI script. Once the script has built the dialog, PostCreate
 * pushes the players from the game settings into the script's UpdatePlayerChoices. Reading the
 * choice goes the other way, through the radio buttons' checked state, so the index reported comes
 * from the buttons and not from the settings' current user.
 */
#include "game/shell/CChoosePlayer.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/lua/lua.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"

namespace {

// The manager is looked up on each call rather than stored, so a dialog made while no manager or
// script exists binds nothing, and its refresh does nothing.
TWindowScript* UiScript() {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetScript() : nullptr;
}

}  // namespace

CChoosePlayer::CChoosePlayer() {
    TWindowScript* script = UiScript();
    if (!script) return;
    lua_State* state = script->GetState();
    bindings_.Bind(state, "SetPlayerChoices", this, &CChoosePlayer::SetPlayerChoices);
    bindings_.Bind(state, "GetCurrentSelectedUser", this, &CChoosePlayer::GetCurrentSelectedUser);
    bindings_.Bind(state, "GetSelectedPlayerName", this, &CChoosePlayer::GetSelectedPlayerName);
    // Names are shown as typed: a "<" or "\" in one must not start mark-up.
    bindings_.BindFunction(state, "EscapeMarkup", &EscapeMarkup);
}

void CChoosePlayer::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    SetPlayerChoices();
}

void CChoosePlayer::SetPlayerChoices() {
    TWindowScript* script = UiScript();
    const CGameSettings* settings = CGameSettings::GetInstance();
    if (!script || !settings) return;
    lua_State* state = script->GetState();
    // The guard restores the Lua stack depth on every return, including the early return that
    // leaves the non-function global pushed.
    TLuaStackGuard guard(state);
    lua_getglobal(state, "UpdatePlayerChoices");
    if (!lua_isfunction(state, -1)) {
        DebugLog("SetPlayerChoices: the dialog script defines no UpdatePlayerChoices");
        return;
    }
    // The full count goes to the script even past ten players, while the table holds at most
    // kMaxChoices names. With 12 players, the script gets a count of 12 and names 1 to 10.
    const int count = settings->GetUserCount();
    lua_pushnumber(state, settings->GetCurrentUser());
    lua_pushnumber(state, count);
    lua_newtable(state);
    for (int user = 0; user < std::min(count, kMaxChoices); ++user) {
        const TString name = settings->GetUserName(user);
        lua_pushlstring(state, name.CStr(), name.Length());
        // Lua tables count from 1, so user 0 is stored at index 1.
        lua_rawseti(state, -2, user + 1);
    }
    // Three arguments (the current user, the count and the names table) and no results are kept.
    script->RunFunction(3, 0);
}

int CChoosePlayer::GetCurrentSelectedUser() {
    for (int index = 0; index < kMaxChoices; ++index) {
        const TButton* button = TButton::Cast(FindChild(TString::Format("button%d", index)));
        if (button && button->IsChecked()) return index;
    }
    // With no button checked, or none made, the first player is reported.
    return 0;
}

TString CChoosePlayer::GetSelectedPlayerName() {
    const CGameSettings* settings = CGameSettings::GetInstance();
    return settings ? settings->GetUserName(GetCurrentSelectedUser()) : TString();
}

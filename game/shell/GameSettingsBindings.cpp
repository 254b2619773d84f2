// The profile and option functions the menu and option scripts call.
#include "framework/script/TScript.h"
#include "game/shell/CGameSettings.h"

// Binds script-callable names to this settings object's members. A null script binds nothing.
void CGameSettings::BindScriptFunctions(TScript* script) {
    if (!script) return;
    lua_State* state = script->GetState();
    bindings_.Bind(state, "ToggleFullScreen", this, &CGameSettings::ToggleFullScreen);
    bindings_.Bind(state, "ToggleSoundMute", this, &CGameSettings::ToggleSoundMute);
    bindings_.Bind(state, "SetCurrentGameMode", this, &CGameSettings::SetCurrentGameMode);
    bindings_.Bind(state, "GetCurrentGameMode", this, &CGameSettings::GetCurrentGameMode);
    // This is the only name here that differs from its member: scripts call GetNumUsers, while the
    // member is GetUserCount.
    bindings_.Bind(state, "GetNumUsers", this, &CGameSettings::GetUserCount);
    bindings_.Bind(state, "GetSavingNote", this, &CGameSettings::GetSavingNote);
    bindings_.Bind(state, "CreateNewUser", this, &CGameSettings::CreateNewUser);
    bindings_.Bind(state, "ChangeUsers", this, &CGameSettings::ChangeUsers);
    bindings_.Bind(state, "ChangeCurrentUserName", this, &CGameSettings::ChangeCurrentUserName);
    bindings_.Bind(state, "DeleteUser", this, &CGameSettings::DeleteUser);
    bindings_.Bind(state, "IsNameInUse", this, &CGameSettings::IsNameInUse);
    bindings_.Bind(state, "QuitToMainMenu", this, &CGameSettings::QuitToMainMenu);
    bindings_.Bind(state, "SkipSplashScreens", this, &CGameSettings::SkipSplashScreens);
    bindings_.Bind(state, "LaunchPrivacyPolicy", this, &CGameSettings::LaunchPrivacyPolicy);
    bindings_.Bind(state, "AreMedalsAvailForSubmit", this, &CGameSettings::AreMedalsAvailForSubmit);
}

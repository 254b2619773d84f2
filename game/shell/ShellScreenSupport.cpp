#include "game/shell/ShellScreenSupport.h"

#include "framework/core/TStringTable.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"

TWindowScript* ShellUiScript() {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetScript() : nullptr;
}

TString ShellString(const TString& label, const TString& p1) {
    const TStringTable* strings = TWindowScript::FindStrings();
    return strings ? strings->GetString(label, p1) : label;
}

int CurrentUserInt(const TString& key, int fallback) {
    CGameSettings* settings = CGameSettings::GetInstance();
    TPrefs* prefs = settings ? settings->GetPrefs() : nullptr;
    return prefs ? prefs->GetInt(key, fallback, settings->GetCurrentUser()) : fallback;
}

void SetCurrentUserInt(const TString& key, int value) {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (TPrefs* prefs = settings ? settings->GetPrefs() : nullptr)
        prefs->SetInt(key, value, settings->GetCurrentUser(), true);
}

void ShowChild(TWindow* parent, const TString& name, bool show) {
    TWindow* child = parent ? parent->FindChild(name) : nullptr;
    if (!child) return;
    const uint32_t flags = child->GetWindowFlags();
    child->SetWindowFlags(show ? flags | kWindowVisible : flags & ~kWindowVisible);
}

TText* FindText(TWindow* parent, const TString& name) { return parent ? TText::Cast(parent->FindChild(name)) : nullptr; }

// The player-choice dialog: its script makes up to ten radio buttons "button0".."button9" and
// defines UpdatePlayerChoices(current, count, names), which this window calls with the players'
// names (the first ten) as a table of strings. The script asks which player is selected.
#pragma once

#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"

class CChoosePlayer : public TWindow {
public:
    static constexpr int kMaxChoices = 10;

    static TWindow* Create() { return new CChoosePlayer; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CChoosePlayer* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CChoosePlayer*>(w) : nullptr;
    }

    // Binds SetPlayerChoices, GetCurrentSelectedUser, GetSelectedPlayerName and EscapeMarkup in the
    // UI script.
    CChoosePlayer();

    const char* GetClassName() const override { return "CChoosePlayer"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // Fills the list once the script made the buttons.
    void PostCreate(TWindowStyle& style) override;

    // Hands the current player, the number of players and the first ten names to the script's
    // UpdatePlayerChoices. The names go as string values, never as Lua text.
    void SetPlayerChoices();
    // The index of the first checked "button%d", 0 when none is.
    int GetCurrentSelectedUser();
    TString GetSelectedPlayerName();

private:
    // Last: the script's globals are cleared before the window is gone.
    TLuaBindingSet bindings_;
};

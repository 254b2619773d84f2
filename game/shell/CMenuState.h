// The main menu: a window whose buttons live in its script. It greets the current player, keeps the
// menu music playing without restarting it, hides the more-games button when there is no
// cross-sell script, counts the time spent on it, and jumps straight into a day when the settings
// "shop" and "level" name one.
#pragma once

#include <optional>

#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"
#include "game/shopfloor/PlayStateParams.h"

class CMenuState : public TWindow {
public:
    static constexpr const char* kMusic = "audio/music/menu.ogg";
    static constexpr const char* kCrossSellScript = "xsell/xsell.lua";
    static constexpr const char* kPlayScript = "scripts/playstate.lua";
    static constexpr int kShopCount = 5;
    static constexpr int kLevelsPerShop = 10;

    static TWindow* Create() { return new CMenuState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CMenuState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CMenuState*>(w) : nullptr;
    }

    // The day the settings "shop" and "level" (both from 1) ask to start at once. None when "shop"
    // is empty; a shop outside 1..5 or a level outside 1..10 or either no number is refused
    // (logged).
    static std::optional<PlayStateParams> DirectStart(const TString& shop, const TString& level);

    // Starts the menu music unless it plays already, binds SetWelcomeName, reads the direct
    // start and starts the menu's play-metrics timer.
    CMenuState();
    // Stops the menu's play-metrics timer.
    ~CMenuState() override;

    const char* GetClassName() const override { return "CMenuState"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // The greeting; then the direct start, when asked; then "moregames" goes without a
    // cross-sell script.
    void PostCreate(TWindowStyle& style) override;

    // "welcome" greets the current player by name (shown as typed, never as mark-up); without
    // players "welcome" and "changeplayer" are hidden.
    void SetWelcomeName();

private:
    void ShowChild(const char* name, bool show);

    std::optional<PlayStateParams> directStart_;
    // Last: the script's globals are cleared before the window is gone.
    TLuaBindingSet bindings_;
};

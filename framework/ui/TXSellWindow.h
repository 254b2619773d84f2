// The cross-sell panel: a list of other games, each with a description and a link, a link to the
// games site and two lines of centred text, all read from "xsell/xsell.xml". The panel's script
// ("xsell/xsell.lua") lays out the text windows "descrip<n>", the buttons "xsellbutton<n>",
// "gamesite", the texts "centertext1" and "centertext2" and the logos; the window fills them in
// ("SetupXSell") and opens the links in the web browser ("LaunchGameLink"). Scripts make it as
// the type "XSellWindow".
#pragma once

#include <array>

#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"

class TXmlNode;

class TXSellWindow : public TWindow {
public:
    // The listed games fill slots 1 to 6; "LaunchGameLink" takes 0 for the games site.
    static constexpr int kLinkSlots = 7;

    static TWindow* Create() { return new TXSellWindow; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TXSellWindow* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TXSellWindow*>(w) : nullptr;
    }

    // Binds "SetupXSell" and "LaunchGameLink" to this window in the UI script; they are unbound
    // again when the window goes.
    TXSellWindow();
    ~TXSellWindow() override;

    const char* GetClassName() const override { return "TXSellWindow"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }

    // Fills the windows from "xsell/xsell.xml"; a missing file or element leaves them as they are.
    void SetupXSell();
    // Opens the site (0) or a game's page (1 to 6); anything else, or an empty slot, opens nothing.
    void LaunchGameLink(int slot);
    // What "LaunchGameLink" would open for the slot ("" for none).
    TString GetLink(int slot) const;

private:
    void ShowGame(int index, const TXmlNode& game);
    void SetShown(const char* name, bool shown);

    std::array<TString, kLinkSlots> links_;
    TString siteLink_;
    TLuaBindingSet bindings_;
};

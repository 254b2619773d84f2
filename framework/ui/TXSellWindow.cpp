/*
 * SetupXSell fills the cross-sell panel from the XML file in one pass over the root's children.
 * Each "gameinfo" element takes the next slot through ShowGame, "sitelink" supplies the site link,
 * and "centertext" supplies the two centred lines. The slots are kept in links_ and siteLink_,
 * which GetLink and LaunchGameLink read later. Panel windows are found by name, and any that are
 * missing are skipped.
 */
#include "framework/ui/TXSellWindow.h"

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TXmlNode.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"

namespace {

constexpr const char* kFileName = "xsell/xsell.xml";

// Numbered("descrip", 3) gives "descrip3"; the slot windows are named this way.
TString Numbered(const char* prefix, int index) { return TString::Format("%s%d", prefix, index); }

}  // namespace

TXSellWindow::TXSellWindow() {
    TWindowManager* manager = TWindowManager::GetInstance();
    // Without a manager or a script nothing is bound, so the panel's script cannot call either
    // function.
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script) return;
    bindings_.Bind(script->GetState(), "SetupXSell", this, &TXSellWindow::SetupXSell);
    bindings_.Bind(script->GetState(), "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
}

TXSellWindow::~TXSellWindow() = default;

void TXSellWindow::SetupXSell() {
    TXmlNode document;
    document.Load(kFileName);
    TXmlNode* root = document.FindChild("xsell");
    if (!root) {
        DebugLog("SetupXSell: %s is missing or has no \"xsell\" element", kFileName);
        return;
    }
    root->ResetChildIterator();
    int games = 0;
    TString name;
    TXmlNode* child = nullptr;
    while (root->GetNextChild(name, child)) {
        if (name == "gameinfo") {
            // Slots run from 1 to kLinkSlots - 1, so with eight gameinfo elements slots 1 to 6 are
            // filled and the last two are logged and skipped.
            if (games + 1 >= kLinkSlots) {
                DebugLog("SetupXSell: only %d games are listed; \"%s\" is left out", kLinkSlots - 1,
                         child->GetAttribute("description").CStr());
                continue;
            }
            ShowGame(++games, *child);
        } else if (name == "sitelink") {
            SetShown("gamesite", true);
            siteLink_ = child->GetAttribute("link");
        } else if (name == "centertext") {
            if (TText* text = TText::Cast(FindChild("centertext1"))) text->SetText(child->GetAttribute("text1"));
            if (TText* text = TText::Cast(FindChild("centertext2"))) text->SetText(child->GetAttribute("text2"));
        }
    }
    // Slots that no game filled are hidden: with four games, descrip5, xsellbutton5, descrip6 and
    // xsellbutton6 are hidden.
    for (int i = games + 1; i < kLinkSlots; ++i) {
        SetShown(Numbered("descrip", i).CStr(), false);
        SetShown(Numbered("xsellbutton", i).CStr(), false);
    }
    // Both logos go with the site link.
    SetShown("sitelogo", !siteLink_.IsEmpty());
    SetShown("northgalelogo", !siteLink_.IsEmpty());
}

void TXSellWindow::ShowGame(int index, const TXmlNode& game) {
    // The link is kept even when the slot has no description window, so LaunchGameLink can still
    // open it.
    links_[size_t(index)] = game.GetAttribute("link");
    TText* description = TText::Cast(FindChild(Numbered("descrip", index)));
    if (!description) return;
    TString text = game.GetAttribute("description");
    const TString linkText = game.GetAttribute("linktext");
    if (!linkText.IsEmpty()) {
        // Clicking the underlined words acts like the game's button.
        text += TString::Format(" <u><font color=\"003cff\"><a id='xsellbutton%d'>", index);
        text += EscapeMarkup(linkText);
        text += "</a></font></u>";
    }
    description->SetText(text);
}

void TXSellWindow::SetShown(const char* name, bool shown) {
    TWindow* window = FindChild(name);
    if (!window) return;
    const uint32_t flags = window->GetWindowFlags();
    window->SetWindowFlags(shown ? flags | kWindowVisible : flags & ~kWindowVisible);
}

TString TXSellWindow::GetLink(int slot) const {
    if (slot == 0) return siteLink_;
    // links_[0] is never read here, because slot 0 stands for the site link.
    if (slot > 0 && slot < kLinkSlots) return links_[size_t(slot)];
    return TString();
}

void TXSellWindow::LaunchGameLink(int slot) {
    const TString link = GetLink(slot);
    if (link.IsEmpty()) {
        DebugLog("LaunchGameLink: no link in slot %d", slot);
        return;
    }
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform) {
        DebugLog("LaunchGameLink: there is no platform to open %s", link.CStr());
        return;
    }
    platform->OpenURL(link.CStr());
}

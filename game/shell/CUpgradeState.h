// The shop's upgrade screen between levels: shows the shop with the floor and plants the player
// owns, a button per upgrade still for sale, a caption for the hovered one, and opens the
// purchase pop-up ("scripts/upgradepopupstate.lua") for the one clicked. "Done" leads on to the
// comic before the next level, or to the map after a shop's last level; when the screen was
// opened to browse another shop it goes back to the map beneath (a map is opened only when none
// is). Made by "scripts/upgradestate.lua" as the window type "UpgradeState" inside
// "UpgradeStateModalWindow".
//
// A hand-over integer n from 1 to 5 shows shop n - 1 until "Done", which brings the current shop
// back.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/CBaseState.h"
#include "framework/script/LuaBinding.h"
#include "game/shell/UpgradeCatalogue.h"

class TSprite;
class TXmlNode;

class CUpgradeState : public Velox::CBaseState {
public:
    static TWindow* Create() { return new CUpgradeState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CUpgradeState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CUpgradeState*>(w) : nullptr;
    }

    // Binds "DoneClicked", "HidePopupWindow", "UpgradeClicked" and "ReInitState", starts the
    // upgrade screen's play timer, takes the shop to show from the hand-over, loads that shop's
    // locks and the catalogue, and plays the upgrade music.
    CUpgradeState();
    // Stops the timer and the music.
    ~CUpgradeState() override;

    const char* GetClassName() const override { return "CUpgradeState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // The mode's own "done" button, the header, the places of the upgrade buttons as the script
    // laid them out, then Populate.
    void PostCreate(TWindowStyle& style) override;
    // The shop's pictures centred on the screen, then the objects and effects.
    void Draw() override;
    // Every key is taken; only with "cheatmode" on does one act (F5 adds 100 to the money), and
    // then the screen is filled again.
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    // The caption of the hovered upgrade button; the step also takes the keyboard whenever it lies
    // with the screen's modal window.
    void Update() override;

    // Fills the screen from the current data: pictures, money, which upgrades show; those shown
    // take the first of the places in the order of the keys, so the board has no holes.
    void Populate();
    void DoneClicked();
    void HidePopupWindow();
    // Opens the pop-up for the upgrade of that key; nothing for a key with no record or an
    // upgrade that is not for sale.
    void UpgradeClicked(TString key);

    const UpgradeCatalogue& GetCatalogue() const { return catalogue_; }
    const std::vector<TString>& GetLocks() const { return locks_; }
    // The shop the screen returns to on "Done"; -1 when it shows the current shop.
    int GetSavedShop() const { return savedShop_; }
    const std::shared_ptr<TSprite>& GetBackgroundSprite() const { return background_; }
    const std::shared_ptr<TSprite>& GetFloorSprite() const { return floor_; }
    const std::shared_ptr<TSprite>& GetPlantsSprite() const { return plants_; }

private:
    // The named window of the screen's modal window (or of the screen), or null.
    TWindow* FindScreenChild(const char* name);
    void ShowChild(const char* name, bool show);
    void SetChildText(const char* name, const TString& text);
    void UpdateCaption();
    // Whether a station stands where the upgrades bought now first count: on the floor of the
    // endless day under the screen (browsed from the map, of the shop's first endless day), or on
    // the story day that counts.
    std::function<bool(const TString&)> StationsThatCount(TXmlNode* shop, bool story) const;
    // The next day after a day's upgrades; the shop's furthest open day when browsed from the map.
    int StoryLevelThatCounts() const;
    // The shown upgrade buttons, in the order of the keys, moved onto the places in that order.
    void CloseUpTheBoard();

    UpgradeCatalogue catalogue_;
    std::vector<TString> locks_;
    int savedShop_ = -1;
    std::shared_ptr<TSprite> background_;
    std::shared_ptr<TSprite> floor_;
    std::shared_ptr<TSprite> plants_;
    // Where the script put the upgrade buttons, in the order of the keys.
    std::vector<TPoint> places_;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

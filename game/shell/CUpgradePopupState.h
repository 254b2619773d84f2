// The purchase pop-up of the upgrade screen: one upgrade's title, description, price and a
// preview, and the purchase itself when its script calls "BuyButtonClicked". Made by
// "scripts/upgradepopupstate.lua" as the window type "UpgradePopupState", with the upgrade's
// record handed over by the upgrade screen.
#pragma once

#include <memory>

#include "engine/CBaseState.h"
#include "framework/script/LuaBinding.h"
#include "game/shell/UpgradeRecord.h"

class TSprite;

class CUpgradePopupState : public Velox::CBaseState {
public:
    static TWindow* Create() { return new CUpgradePopupState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CUpgradePopupState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CUpgradePopupState*>(w) : nullptr;
    }

    // Takes the record (none, or another kind of block: nothing is for sale, logged) and binds
    // "BuyButtonClicked".
    CUpgradePopupState();

    const char* GetClassName() const override { return "CUpgradePopupState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // The texts and the preview object.
    void PostCreate(TWindowStyle& style) override;
    void Update() override { Velox::CBaseState::Update(); }

    // Buys the upgrade with the money of the current mode: true when bought; false, with the
    // error sound and nothing changed, when the money is short or the upgrade is not for sale.
    bool BuyButtonClicked();

    const UpgradeRecord& GetRecord() const { return record_; }
    // The preview object's sprite; null before PostCreate.
    std::shared_ptr<TSprite> GetPreviewSprite() const;

private:
    UpgradeRecord record_;
    bool hasRecord_ = false;
    Velox::CObject* preview_ = nullptr;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

// The preview of an upgrade's texture name for the shop (0-based), as the pop-up shows it: an
// animation for a name holding ".xml" after its first character, the shop's picture with its
// plants for "decor_mk", the top-left 150 x 150 pixels of the shop's floor in a frame for
// "floor_mk", the shop's own treat counter for "treats_mk3", else the texture of that name.
// The decor and floor marks ('2' or '3', the name's last character) choose the shop's pictures;
// any other mark, or a shop outside 0..4, shows the texture of that name instead (logged).
// yOffset is how far below the preview's place the picture sits.
struct UpgradePreview {
    std::shared_ptr<TSprite> sprite;
    float yOffset = 0.0f;
};
UpgradePreview MakeUpgradePreview(const TString& texture, int shop);

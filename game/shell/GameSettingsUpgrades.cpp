// Buying and resetting the shops' upgrades, and the money they are bought with.
#include "game/shell/CGameSettings.h"
#include "game/shell/UpgradeCatalogue.h"

// Upgrades are kept per mode and shop: mode 1, shop 2 and key k give "Upgrade_1_2_k".
TString CGameSettings::UpgradePreference(const TString& key) const {
    return TString::Format("%s_%d_%d_%s", "Upgrade", gameMode_, career_.currentShop, key.CStr());
}

void CGameSettings::BuyUpgrade(TString key) {
    SetPlayerInt(UpgradePreference(key), 1);
    SaveCareer();
}

void CGameSettings::ResetShopUpgrades() {
    for (const char* key : kAllUpgradeKeys) SetPlayerInt(UpgradePreference(key), 0);
    // Clears the current shop's upgrades in this mode, and also the endless money. Unlike
    // BuyUpgrade, it does not save the career.
    career_.endlessTips = 0;
}

int CGameSettings::GetModeMoney() const {
    // Any mode other than kStoryMode uses the endless money.
    return gameMode_ == kStoryMode ? career_.storyTips : career_.endlessTips;
}

void CGameSettings::SetModeMoney(int money) {
    (gameMode_ == kStoryMode ? career_.storyTips : career_.endlessTips) = money;
}

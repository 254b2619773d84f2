/*
 * Clears the current player's bought upgrades for the active game mode and shop, then zeroes the
 * career's endless tips.
 */
#include "game/shell/ShopUpgradeReset.h"

#include "game/shell/CGameSettings.h"

namespace {

// Every key the shops sell, in every grade.
constexpr const char* kResetKeys[] = {"1.0",  "1.1",  "1.2",  "2.0",  "2.1",  "2.2",  "3.0",  "3.1",  "3.2",
                                      "4.0",  "4.1",  "4.2",  "5.0",  "5.1",  "6.0",  "6.1",  "7.0",  "7.1",
                                      "9.0",  "9.1",  "9.2",  "10.0", "10.1", "10.2", "11.0", "11.1", "11.2",
                                      "12.0", "12.1", "12.2", "13.0", "13.1", "13.2"};

}  // namespace

void ResetShopUpgrades(CGameSettings& settings) {
    CareerRecord& career = settings.GetCareer();
    if (TPrefs* prefs = settings.GetPrefs()) {
        const int user = settings.GetCurrentUser();
        for (const char* key : kResetKeys) {
            // For example, game mode 1, shop 2 and key "3.1" give "Upgrade_1_2_3.1". The mode and
            // shop are read on every pass but stay the same throughout the loop.
            const TString name =
                TString::Format("%s_%d_%d_%s", "Upgrade", settings.GetCurrentGameMode(), career.currentShop, key);
            // Each key is written as 0 for the current user, with the final true asking the store
            // to save it.
            prefs->SetInt(name, 0, user, true);
        }
    }
    // This runs even when there are no prefs, so the tips are reset regardless.
    career.endlessTips = 0;
}

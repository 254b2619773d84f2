// Clearing what the player bought for the current shop, as a new endless game or a restarted
// shop begins.
#pragma once

class CGameSettings;

// Every upgrade key of the current game mode and shop is stored as not owned (saved), and the
// career's endless money goes back to 0.
void ResetShopUpgrades(CGameSettings& settings);

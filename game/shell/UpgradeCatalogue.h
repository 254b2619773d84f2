// The upgrades a shop offers: "data/upgrades.xml" less the keys the shop file locks, filed by
// group (the key's whole number part, "3.1" in group 3) in file order. Also the shop file's
// pictures as the upgrade screen draws them, with the floor and plants the player's upgrades buy.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "framework/core/TString.h"
#include "game/shell/UpgradeRecord.h"

class TXmlNode;

// Every key a shop's upgrades can have, as a reset clears them.
extern const std::array<const char*, 33> kAllUpgradeKeys;
// The keys that have a button on the upgrade screen, in the order the hover caption looks.
extern const std::array<const char*, 21> kUpgradeButtonKeys;

// The group of a key: its text read as a number and truncated toward zero.
int UpgradeGroupOf(const TString& key);

// "data/shop_N.xml" (story) or "data/shop_N_endless.xml", N = shop index + 1.
TString UpgradeShopFileName(bool endless, int shopIndex);

// The third-grade treat counter as the shop (0-based) has it.
TString UpgradeTreatsPicture(int shopIndex);

// The keys of the shop file's "upgrade_locks": split at commas, empty pieces dropped, the rest
// kept as written; the list is read up to its first 1023 characters. Empty when the file or the
// element is missing.
std::vector<TString> ReadUpgradeLocks(const TXmlNode& shop);

// The names of the machines that stand on the floor of the shop file's level of that index (from
// 0, in file order); none for a level the file does not have.
std::vector<TString> ReadLevelStations(TXmlNode& shop, int levelIndex);

class UpgradeCatalogue {
public:
    // Every "upgrade" child of "upgrades" whose key is not locked. An active entry reads its
    // price, labels, texture and station; one with a missing or negative price is refused
    // (logged). An inactive entry keeps only its key. A missing file leaves the catalogue empty.
    void Load(TXmlNode& upgrades, const std::vector<TString>& locks);
    void LoadFile(const char* fileName, const std::vector<TString>& locks);

    // The record of that key in its group, or null.
    const UpgradeRecord* Find(const TString& key) const;
    // By ascending group, each in file order.
    const std::map<int, std::vector<UpgradeRecord>>& GetGroups() const { return groups_; }
    bool IsEmpty() const { return groups_.empty(); }

private:
    std::map<int, std::vector<UpgradeRecord>> groups_;
};

// The shop's pictures: "background" with its "image" and "floor", and for each
// "floor_upgrade" or "plants_upgrade" child whose key is owned, its "asset" instead of the floor
// or as the plants (a later child overrides an earlier one).
struct ShopPictures {
    TString background;
    TString floor;
    TString plants;
};
ShopPictures ReadShopPictures(TXmlNode& shop, const std::function<bool(const TString&)>& owns);

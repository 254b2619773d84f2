/*
 * Reads shop XML into data the upgrade screen uses. ReadUpgradeLocks takes a shop's locked keys,
 * and UpgradeCatalogue::Load or LoadFile then files the rest of the upgrades by group.
 * ReadLevelStations and ReadShopPictures pull a level's machines and the background pictures from
 * the same shop node. All child traversal goes through ForEachChild, which resets the node's
 * shared child iterator before each walk. Because of that, a nested walk over the same node would
 * restart the outer one.
 */
#include "game/shell/UpgradeCatalogue.h"

#include <algorithm>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"

// Every upgrade key, grouped by whole number and then grade. Group 8 does not appear, and groups
// 5, 6 and 7 have only grades 0 and 1.
const std::array<const char*, 33> kAllUpgradeKeys = {
    "1.0",  "1.1",  "1.2",  "2.0",  "2.1",  "2.2",  "3.0",  "3.1",  "3.2",  "4.0",  "4.1",
    "4.2",  "5.0",  "5.1",  "6.0",  "6.1",  "7.0",  "7.1",  "9.0",  "9.1",  "9.2",  "10.0",
    "10.1", "10.2", "11.0", "11.1", "11.2", "12.0", "12.1", "12.2", "13.0", "13.1", "13.2"};

// A subset of the full key list, without the third grades.
const std::array<const char*, 21> kUpgradeButtonKeys = {"1.0",  "1.1",  "2.0",  "2.1",  "3.0",  "3.1",  "4.0",
                                                        "4.1",  "5.0",  "6.0",  "7.0",  "9.0",  "9.1",  "10.0",
                                                        "10.1", "11.0", "11.1", "12.0", "12.1", "13.0", "13.1"};

namespace {

// Any part of the lock list beyond this many characters is ignored, which can cut the last key
// short.
constexpr std::size_t kLockListLength = 1023;

template <class Visit>
void ForEachChild(TXmlNode& parent, Visit visit) {
    // The iterator lives in the node, so it is reset before each walk. A visitor must not start
    // another walk of the same parent.
    parent.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (parent.GetNextChild(name, child)) visit(name, *child);
}

bool IsLocked(const TString& key, const std::vector<TString>& locks) {
    return std::find(locks.begin(), locks.end(), key) != locks.end();
}

}  // namespace

int UpgradeGroupOf(const TString& key) { return key.ToInt(); }

TString UpgradeShopFileName(bool endless, int shopIndex) {
    return TString::Format(endless ? "data/shop_%d_endless.xml" : "data/shop_%d.xml", shopIndex + 1);
}

TString UpgradeTreatsPicture(int shopIndex) { return TString::Format("upgrades/treats_mk3_shop%d", shopIndex + 1); }

std::vector<TString> ReadUpgradeLocks(const TXmlNode& shop) {
    std::vector<TString> locks;
    const TXmlNode* element = shop.FindChild("upgrade_locks");
    if (element == nullptr) return locks;
    const std::string text = std::string(element->GetAttribute("keys").CStr()).substr(0, kLockListLength);
    std::size_t start = 0;
    // Using <= lets an empty text, or one ending in a comma, still take one last pass that finds
    // nothing. For example, "1.0,,2.1," yields "1.0" and "2.1".
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // Empty pieces between adjacent commas are skipped. Spaces are not trimmed, so " 2.1"
        // stays distinct from "2.1".
        if (comma > start) locks.emplace_back(text.substr(start, comma - start).c_str());
        start = comma + 1;
    }
    return locks;
}

std::vector<TString> ReadLevelStations(TXmlNode& shop, int levelIndex) {
    std::vector<TString> stations;
    int index = 0;
    ForEachChild(shop, [&](const TString& name, TXmlNode& level) {
        // The || short-circuits, so only "level" children advance the index. Other elements
        // between levels do not shift the count.
        if (name != TString("level") || index++ != levelIndex) return;
        ForEachChild(level, [&](const TString& element, TXmlNode& machine) {
            // Only direct "machine" children of the chosen level are read, each giving its "name"
            // attribute.
            if (element == TString("machine")) stations.push_back(machine.GetAttribute("name"));
        });
    });
    return stations;
}

void UpgradeCatalogue::Load(TXmlNode& upgrades, const std::vector<TString>& locks) {
    // Any earlier contents are dropped first, so each Load describes exactly one file.
    groups_.clear();
    ForEachChild(upgrades, [&](const TString& name, TXmlNode& entry) {
        if (name != TString("upgrade")) return;
        UpgradeRecord record;
        record.key = entry.GetAttribute("key");
        // Locked keys are dropped before anything else is read, so neither active nor inactive
        // locked entries are kept.
        if (IsLocked(record.key, locks)) return;
        record.active = entry.GetAttribute("active").ToInt() != 0;
        if (record.active) {
            const TString price = entry.GetAttribute("value");
            record.value = price.ToInt();
            // A price the player could not be charged would sell the upgrade for nothing or pay out.
            if (price.IsEmpty() || record.value < 0) {
                DebugLog("Upgrades: upgrade \"%s\" has %s price \"%s\"; it is left out", record.key.CStr(),
                         price.IsEmpty() ? "no" : "a negative", price.CStr());
                return;
            }
            record.title = entry.GetAttribute("string_title");
            record.body = entry.GetAttribute("string_body");
            record.texture = entry.GetAttribute("texture");
            record.station = entry.GetAttribute("station");
        }
        // Inactive entries are filed too, with only the key set and value 0. A duplicate key is
        // appended, and Find returns the first one.
        groups_[UpgradeGroupOf(record.key)].push_back(record);
    });
}

void UpgradeCatalogue::LoadFile(const char* fileName, const std::vector<TString>& locks) {
    TXmlNode root;
    root.Load(fileName);
    TXmlNode* upgrades = root.FindChild("upgrades");
    if (upgrades == nullptr) {
        DebugLog("Upgrades: %s holds no \"upgrades\"; no upgrade is offered", fileName);
        // Clearing here keeps a catalogue from an earlier file from standing in for this one.
        groups_.clear();
        return;
    }
    Load(*upgrades, locks);
}

const UpgradeRecord* UpgradeCatalogue::Find(const TString& key) const {
    // Looks only in the key's group. For example, "10.1" searches group 10, then compares the full
    // key within it.
    const auto group = groups_.find(UpgradeGroupOf(key));
    if (group == groups_.end()) return nullptr;
    for (const UpgradeRecord& record : group->second)
        if (record.key == key) return &record;
    return nullptr;
}

ShopPictures ReadShopPictures(TXmlNode& shop, const std::function<bool(const TString&)>& owns) {
    ShopPictures pictures;
    TXmlNode* background = shop.FindChild("background");
    if (background == nullptr) return pictures;
    pictures.background = background->GetAttribute("image");
    pictures.floor = background->GetAttribute("floor");
    ForEachChild(*background, [&](const TString& name, TXmlNode& child) {
        const bool floor = name == TString("floor_upgrade");
        if (!floor && name != TString("plants_upgrade")) return;
        // With no owns function, no upgrade picture replaces the base floor or adds plants.
        if (!owns || !owns(child.GetAttribute("key"))) return;
        (floor ? pictures.floor : pictures.plants) = child.GetAttribute("asset");
    });
    return pictures;
}

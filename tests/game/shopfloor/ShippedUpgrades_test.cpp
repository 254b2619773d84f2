// Every upgrade the game sells does what its title says, and nothing else: on the first shop's last
// story day, owning one upgrade (and no other) changes the one part of the floor its title names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "framework/core/TStringTable.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// The part of the floor each upgrade is for, and the word its title names it by.
struct Promise {
    // Text that must appear in the upgrade's title, found by a plain substring search.
    const char* word;
    // Key into the map Floor returns: the one part that owning the upgrade may change.
    const char* part;
};
// The keys here must match the active upgrades in upgrades.xml exactly: each active key must have
// an entry, and the sizes are compared at the end.
const std::map<std::string, Promise> kPromises = {
    {"1.0", {"shoes", "assistant's walk"}},      {"1.1", {"shoes", "assistant's walk"}},
    {"2.0", {"fabricator", "Fabricator"}},       {"2.1", {"fabricator", "Fabricator"}},
    {"3.0", {"doodazzler", "Doodazzler"}},       {"3.1", {"doodazzler", "Doodazzler"}},
    {"4.0", {"patternizer", "Patternizer"}},     {"4.1", {"patternizer", "Patternizer"}},
    {"5.0", {"Hats", "accessory stand"}},        {"6.0", {"Handbags", "accessory stand"}},
    {"7.0", {"Scarves", "accessory stand"}},     {"9.0", {"treat", "treat counter"}},
    {"9.1", {"Treat", "treat counter"}},         {"10.0", {"floor", "floor"}},
    {"10.1", {"floor", "floor"}},                {"11.0", {"plants", "plants"}},
    {"11.1", {"Flower", "plants"}},              {"12.0", {"rack", "rack"}},
    {"13.0", {"catalogues", "docks' catalogues"}}, {"13.1", {"catalogues", "docks' catalogues"}},
};

class ShippedUpgradesTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        for (const char* file : {"data/shop_1.xml", "data/machines.xml", "data/buttons.xml", "data/items.xml",
                                 "data/treats.xml", "data/accessories.xml", "data/racks.xml", "data/docks.xml",
                                 "data/player.xml", "data/mannequins.xml", "data/recycle.xml", "data/customers.xml"}) {
            // The listed data files are copied from the project into the test's assets, so the
            // play screen reads the shipped content.
            WriteAsset(file, ProjectFile(std::string("assets/") + file));
        }
        // Each folder is indexed under its own name as prefix, e.g. "items/".
        for (const char* folder : {"machines", "treats", "buttons", "ui", "items", "stations", "docks", "player"})
            IndexFolder(TString(PROJECT_SOURCE_DIR "/assets/") + folder, TString(folder) + "/");
        const std::string labels = ProjectFile("assets/strings.xml");
        titles.AddText(labels.data(), labels.size());
    }

    // What the last story day of the first shop looks like, part by part.
    std::map<std::string, std::string> Floor() {
        CPlayState* play = Open(0, 9);
        std::map<std::string, std::string> parts;
        // A screen that fails to open gives an empty map, which fails the size check of ten in the
        // test.
        if (!play) return parts;
        // Every value is turned into text through a stream, so parts of any type can be compared
        // as strings.
        auto text = [](auto value) {
            std::ostringstream out;
            out << value;
            return out.str();
        };
        for (Velox::CObject* object : play->objects->GetObjects()) {
            if (auto* player = dynamic_cast<CPlayer*>(object)) {
                parts["assistant's walk"] = text(player->GetWalkVelocity());
            } else if (auto* machine = dynamic_cast<CMachineObject*>(object)) {
                // Machines are keyed by their own names, each as "work time/quality percent".
                parts[machine->name.CStr()] = text(machine->GetWorkTime()) + "/" + text(machine->GetQualityPercent());
            } else if (auto* stand = dynamic_cast<CAccessoryObject*>(object)) {
                // The stand's slot ids are joined, each followed by a space.
                for (const AccessorySlot& slot : stand->GetSlots()) parts["accessory stand"] += text(slot.id) + " ";
            } else if (auto* counter = dynamic_cast<CTreatObject*>(object)) {
                parts["treat counter"] = text(counter->GetTreatOffsets().size());
            } else if (auto* rack = dynamic_cast<CRackObject*>(object)) {
                parts["rack"] = text(rack->GetHangers().size());
            } else if (auto* dock = dynamic_cast<CClientDock*>(object)) {
                // The speed factors of all docks are joined in object order into one entry.
                parts["docks' catalogues"] += text(dock->GetSpeedFactor()) + " ";
            }
        }
        // Floor and plants come from the level definition, so these two parts are always present.
        parts["floor"] = play->GetLevel()->GetDefinition().floorImage.CStr();
        parts["plants"] = play->GetLevel()->GetDefinition().plantsImage.CStr();
        // Each call opens its own play screen and closes its modal window again before returning,
        // so Floor can be called once for every upgrade.
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
        return parts;
    }

    TStringTable titles;
};

// The floor without upgrades is the baseline; each active upgrade is then owned alone, and exactly
// its promised part must differ; for example, owning "12.0" must change the rack's hanger count
// and leave the other nine parts as they were.
TEST_F(ShippedUpgradesTest, OwningAnUpgradeChangesWhatItsTitleSaysAndNothingElse) {
    const std::map<std::string, std::string> plain = Floor();
    ASSERT_EQ(plain.size(), 10u) << "every part an upgrade may change is on the day's floor";
    TXmlNode document;
    const std::string catalogue = ProjectFile("assets/data/upgrades.xml");
    document.LoadFromString(catalogue.data(), catalogue.size());
    TXmlNode* upgrades = document.FindChild("upgrades");
    ASSERT_NE(upgrades, nullptr);
    std::set<std::string> sold;
    upgrades->ResetChildIterator();
    TString name;
    TXmlNode* upgrade = nullptr;
    while (upgrades->GetNextChild(name, upgrade)) {
        // Upgrades with active set to 0 are skipped and do not count as sold.
        if (upgrade->GetAttribute("active").ToInt() == 0) continue;
        const std::string key = upgrade->GetAttribute("key").CStr();
        sold.insert(key);
        const auto promise = kPromises.find(key);
        ASSERT_NE(promise, kPromises.end()) << "upgrade " << key << " is sold: say what it does here";
        const std::string title = titles.GetString(upgrade->GetAttribute("string_title")).CStr();
        EXPECT_NE(title.find(promise->second.word), std::string::npos) << key << ": \"" << title << "\"";

        settings->Own(key.c_str());
        const std::map<std::string, std::string> owned = Floor();
        // The key is released before the next loop, so only one upgrade is owned at a time.
        settings->Own(key.c_str(), false);
        for (const auto& [part, value] : plain) {
            const bool promised = part == promise->second.part;
            EXPECT_EQ(owned.at(part) != value, promised)
                << key << " (" << title << ") and the " << part << ": " << value << " -> " << owned.at(part);
        }
    }
    // Every sold key was found in kPromises and sold holds no duplicates, so equal sizes mean
    // every promise is sold.
    EXPECT_EQ(sold.size(), kPromises.size()) << "every promise is an upgrade for sale";
}

}  // namespace

// The upgrade catalogue, the shops' lock lists and pictures, and owning upgrades per mode and shop.
#include <gtest/gtest.h>

#include "ShellScreenTestSupport.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/UpgradeCatalogue.h"

namespace {

using shell_screens::ScreenFixture;

// Flattens the catalogue into "group:key" strings, with groups in the order GetGroups yields them
// and records in their stored order within each group. One comparison then checks grouping, order
// and repeats together, and a key held twice shows up twice.
std::vector<std::string> Keys(const UpgradeCatalogue& catalogue) {
    std::vector<std::string> keys;
    for (const auto& [group, records] : catalogue.GetGroups())
        for (const UpgradeRecord& record : records) keys.push_back(std::to_string(group) + ":" + record.key.CStr());
    return keys;
}

class UpgradeCatalogueTest : public ProfileTest {
protected:
    // Parses the shared upgrades fixture and loads its "upgrades" node with the given lock keys.
    // The FindChild result is dereferenced directly, so the fixture must contain that node.
    UpgradeCatalogue Loaded(const std::vector<TString>& locks) {
        const std::string xml = ScreenFixture("upgrades.xml");
        TXmlNode root;
        root.LoadFromString(xml.data(), xml.size());
        UpgradeCatalogue catalogue;
        catalogue.Load(*root.FindChild("upgrades"), locks);
        return catalogue;
    }
};

TEST_F(UpgradeCatalogueTest, FilesUpgradesByGroupInFileOrderLeavingOutLocksAndBadPrices) {
    // Locked keys are left out of the catalogue altogether: "3.0" and "12.1" appear nowhere in the
    // list below. Groups come out in rising numeric order, so 10 follows 9 and not 1.
    const UpgradeCatalogue catalogue = Loaded({"12.1", "3.0"});
    // "9.0" has no price and "9.1" a negative one; "note" is no upgrade; the second "1.0" is kept
    // behind the first, which is the one found.
    EXPECT_EQ(Keys(catalogue), (std::vector<std::string>{"1:1.0", "1:1.2", "1:1.0", "3:3.1", "5:5.0", "9:9.2",
                                                          "10:10.0", "11:11.0", "12:12.0"}));
    EXPECT_EQ(catalogue.Find("1.0")->value, 150);
    // Find gives nullptr for a locked key ("3.0"), a rejected price ("9.0") and a key the file
    // never has ("4.0"), so callers must check before dereferencing.
    EXPECT_EQ(catalogue.Find("3.0"), nullptr);
    EXPECT_EQ(catalogue.Find("9.0"), nullptr);
    EXPECT_EQ(catalogue.Find("4.0"), nullptr);
    // Bad prices are reported in the log with the key quoted, and the raw text of a negative value
    // is quoted too. Substring search lets the surrounding log text vary.
    const std::string log = files.Log();
    EXPECT_NE(log.find("upgrade \"9.0\" has no price"), std::string::npos) << log;
    EXPECT_NE(log.find("upgrade \"9.1\" has a negative price \"-5\""), std::string::npos) << log;

    // Dereferenced without a check because the expected list above already proved "3.1" is
    // present.
    const UpgradeRecord& active = *catalogue.Find("3.1");
    EXPECT_TRUE(active.active);
    EXPECT_EQ(active.value, 450);
    EXPECT_EQ(active.title, TString("t31"));
    EXPECT_EQ(active.body, TString("b31"));
    EXPECT_EQ(active.texture, TString("upgrades/doodazzler"));
    EXPECT_EQ(active.station, TString("Doodazzler"));
    // An empty station means the upgrade needs no machine on the day; the screen tests rely on
    // this for "1.0".
    EXPECT_TRUE(catalogue.Find("1.0")->station.IsEmpty()) << "the shoes need no station";
    // Not active: the key alone, costing nothing, whatever the file says.
    const UpgradeRecord& inactive = *catalogue.Find("1.2");
    EXPECT_FALSE(inactive.active);
    EXPECT_EQ(inactive.value, 0);
    EXPECT_TRUE(inactive.title.IsEmpty());
}

TEST_F(UpgradeCatalogueTest, AMissingFileOffersNothing) {
    UpgradeCatalogue catalogue;
    // A path that does not exist leaves the catalogue empty rather than failing; the log is not
    // checked here.
    catalogue.LoadFile("data/none.xml", {});
    EXPECT_TRUE(catalogue.IsEmpty());
}

// The machines of a shop file's level, by the level's place in the file.
TEST_F(UpgradeCatalogueTest, ALevelsStationsAreItsMachinesNames) {
    // Level 1 has a machine with a child button, level 2 puts a client_dock between two machines,
    // and level 3 is empty.
    const std::string xml = R"(<shop><background image="b"/>
        <level number="1"><goal amount="1"/><machine name="Fabricator" id="1000"><button id="100"/></machine></level>
        <level number="2"><machine name="Fabricator" id="1000"/><client_dock name="Dock1"/>
        <machine name="Doodazzler" id="1200"/></level>
        <level number="3"/></shop>)";
    TXmlNode root;
    root.LoadFromString(xml.data(), xml.size());
    TXmlNode& shop = *root.FindChild("shop");
    // The index is the zero-based place in the file, not the number attribute: 0 reads the level
    // numbered 1. The client_dock gives no station. Index 3 is past the last level and -1 is
    // before the first, and both give an empty list.
    const std::vector<std::pair<int, std::vector<TString>>> cases = {
        {0, {"Fabricator"}}, {1, {"Fabricator", "Doodazzler"}}, {2, {}}, {3, {}}, {-1, {}}};
    for (const auto& [level, stations] : cases) EXPECT_EQ(ReadLevelStations(shop, level), stations) << level;
}

TEST_F(UpgradeCatalogueTest, GroupsAreTheKeysWholeNumbers) {
    // The group is the whole number before the dot, e.g. "10.2" gives 10. A key with no dot is all
    // group ("7" gives 7), and empty or non-numeric keys give 0.
    const std::pair<const char*, int> cases[] = {{"3.1", 3}, {"10.2", 10}, {"13.0", 13}, {"7", 7}, {"", 0}, {"x.1", 0}};
    for (const auto& [key, group] : cases) EXPECT_EQ(UpgradeGroupOf(key), group) << key;
}

TEST_F(UpgradeCatalogueTest, LockListsSplitAtCommasKeepingPiecesAsWritten) {
    // 1020 'x' characters, then a comma at index 1020, then '1' at 1021, '.' at 1022 and '0' at
    // 1023. A 1023-character read covers indexes 0 to 1022, so the last piece ends as "1.".
    const std::string longList = std::string(1020, 'x') + ",1.0,2.0";
    // Empty pieces between commas are skipped, spaces around a piece are kept, and a missing
    // attribute or a missing element yields no locks.
    const std::pair<std::string, std::vector<TString>> cases[] = {
        {"<shop><upgrade_locks keys=\"12.1,,5.0\"/></shop>", {"12.1", "5.0"}},
        {"<shop><upgrade_locks keys=\",3.0, 4.0 ,\"/></shop>", {"3.0", " 4.0 "}},
        {"<shop><upgrade_locks/></shop>", {}},
        {"<shop/>", {}},
        // Only the first 1023 characters are read: "1.0" is cut to "1.".
        {"<shop><upgrade_locks keys=\"" + longList + "\"/></shop>", {TString(std::string(1020, 'x').c_str()), "1."}},
    };
    for (const auto& [xml, locks] : cases) {
        TXmlNode root;
        root.LoadFromString(xml.data(), xml.size());
        EXPECT_EQ(ReadUpgradeLocks(*root.FindChild("shop")), locks) << xml.substr(0, 60);
    }
}

TEST_F(UpgradeCatalogueTest, ShopPicturesTakeOwnedFloorAndPlantsLaterOnesWinning) {
    const std::string xml = ScreenFixture("shop_story.xml");
    TXmlNode root;
    root.LoadFromString(xml.data(), xml.size());
    TXmlNode& shop = *root.FindChild("shop");
    struct Case {
        std::vector<std::string> owned;
        const char* floor;
        const char* plants;
    };
    // With nothing owned the floor falls back to "shop/floor" and there are no plants. Owning
    // "10.1" gives mk3 with or without "10.0", so the last owned entry wins. Plants appear only
    // once "11.0" is owned.
    const Case cases[] = {
        {{}, "shop/floor", ""},
        {{"10.0"}, "backgrounds/newyork_floor_mk2", ""},
        {{"10.0", "10.1", "11.0"}, "backgrounds/newyork_floor_mk3", "backgrounds/newyork_plants_mk2"},
        {{"10.1"}, "backgrounds/newyork_floor_mk3", ""},
    };
    for (const Case& c : cases) {
        // Ownership is passed as a predicate, so reading pictures needs no settings object; here
        // it matches the case's list by string.
        const ShopPictures pictures = ReadShopPictures(shop, [&c](const TString& key) {
            return std::find(c.owned.begin(), c.owned.end(), std::string(key.CStr())) != c.owned.end();
        });
        // The background is the same in every case, whatever is owned.
        EXPECT_EQ(pictures.background, TString("backgrounds/newyork"));
        EXPECT_EQ(pictures.floor, TString(c.floor));
        EXPECT_EQ(pictures.plants, TString(c.plants));
    }
}

TEST_F(UpgradeCatalogueTest, AnUpgradeIsOwnedInItsOwnModeAndShopOnly) {
    // Restart gives fresh settings. Purchases are then recorded against the current user, game
    // mode and shop.
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.BuyUpgrade("3.1");
    EXPECT_TRUE(settings.HasUpgrade("3.1"));
    EXPECT_FALSE(settings.HasUpgrade("3.0"));
    settings.SetCurrentGameMode(1);
    EXPECT_FALSE(settings.HasUpgrade("3.1")) << "endless owns its own";
    settings.SetCurrentGameMode(0);
    settings.GetCareer().currentShop = 1;
    EXPECT_FALSE(settings.HasUpgrade("3.1")) << "another shop owns its own";
    settings.GetCareer().currentShop = 0;
    // The pref name has the form Upgrade_<mode>_<shop>_<key>. Reading "1" straight from storage
    // shows that BuyUpgrade writes through rather than waiting for a later save.
    EXPECT_EQ(Stored("Upgrade_0_0_3.1", 0), TString("1")) << "saved at once";
}

TEST_F(UpgradeCatalogueTest, AResetClearsTheModeAndShopsUpgradesAndTheEndlessMoney) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.SetCurrentGameMode(2);
    // Mode 2 owns every key while mode 0 owns "1.0", so the reset below can be seen to touch only
    // the mode it runs in.
    for (const char* key : kAllUpgradeKeys) settings.BuyUpgrade(key);
    settings.GetCareer().endlessTips = 700;
    settings.SetCurrentGameMode(0);
    settings.BuyUpgrade("1.0");
    settings.SetCurrentGameMode(2);

    // Runs in mode 2 and current shop 0. It clears that mode's upgrades and zeroes endlessTips,
    // while story ownership survives.
    settings.ResetShopUpgrades();
    for (const char* key : kAllUpgradeKeys) EXPECT_FALSE(settings.HasUpgrade(key)) << key;
    EXPECT_EQ(settings.GetCareer().endlessTips, 0);
    settings.SetCurrentGameMode(0);
    EXPECT_TRUE(settings.HasUpgrade("1.0")) << "story keeps its upgrades";
}

TEST_F(UpgradeCatalogueTest, TheModesMoneyIsTheStoryOrTheEndlessMoney) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.GetCareer().storyTips = 40;
    settings.GetCareer().endlessTips = 90;
    // In mode 0 the mode's money is storyTips; mode 3 here (and mode 2 in the pop-up tests) reads
    // endlessTips.
    EXPECT_EQ(settings.GetModeMoney(), 40);
    settings.SetCurrentGameMode(3);
    EXPECT_EQ(settings.GetModeMoney(), 90);
    // SetModeMoney writes only the current mode's field, so storyTips stays at 40.
    settings.SetModeMoney(5);
    EXPECT_EQ(settings.GetCareer().endlessTips, 5);
    EXPECT_EQ(settings.GetCareer().storyTips, 40);
}

}  // namespace

// The recycling bin, the mannequin and the rack on the play screen's floor: made as the shop names
// them, found by the screen and by the customers' wishes, the rack set up again for bought
// upgrades, and a new mannequin taking over what the old one wears.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/PlayStateFloor.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// Writes the station and item data and the pictures the floor reads when a day opens, so all of it
// is in place before any test calls Open.
class PlayScreenGarmentStationsTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // Rack 8200 has one hanger and rack 8201 has two. The upgrade test expects the rack to go
        // from one hanger to two once "bigger_rack" is owned.
        WriteAsset("data/racks.xml", R"(<racks><upgrade key="bigger_rack" param="1"/>
            <rack id="8200"><art asset="stations/rack"/><hanger pos="10,20"/></rack>
            <rack id="8201"><art asset="stations/rack"/><hanger pos="10,30"/><hanger pos="40,30"/></rack></racks>)");
        WriteAsset("data/mannequins.xml", R"(<mannequins><mannequin id="8300"><art asset="stations/mannequin"/>
            </mannequin></mannequins>)");
        WriteAsset("data/recycle.xml", R"(<recycle_bin><art asset="stations/bin"/></recycle_bin>)");
        // Item 1 is the base garment that Styled starts from. Item 100 is the styled one, with the
        // mannequin point, mannequin type and value the stations read.
        WriteAsset("data/items.xml", R"(<items><item id="1" asset="garments/dress"/>
            <item id="100" asset_root="styled" asset="top" mannequin_point="20,10" mannequin_type="0" value="30"/>
            </items>)");
        WritePicture("stations/rack", 100, 80, {90, 60, 30, 255});
        WritePicture("stations/mannequin", 60, 120, {230, 220, 200, 255});
        WritePicture("stations/bin", 40, 50, {40, 120, 40, 255});
        // The single 40x50 frame matches the bin picture, and the bin test expects a size of
        // 40,50.
        WriteAsset("stations/bin.xml", "<sequence><img name=\"bin.png\" w=\"40\" h=\"50\"/><framelist>"
                                       "<frame x=\"0\" y=\"0\" w=\"40\" h=\"50\"/></framelist></sequence>");
    }
    // Each call reloads the catalogue and adds a new item to the floor, so two calls give two
    // separate items of the same kind. The tint 3 passed to InitGarment is the tintId the rack
    // offer reports; id 100 is the itemId the mannequin offer reports.
    CItemObject* Styled(CPlayState& play) {
        LevelItemLists lists;
        lists.baseIds = {1};
        lists.itemIds = {100};
        LoadItemCatalogue(lists);
        auto* item = new CItemObject();
        play.objects->AddObject(item);
        item->InitGarment(nullptr, 1, TVec2(700, 500), 3);
        item->InitStyled(nullptr, 100, TVec2(700, 500));
        return item;
    }
    template <typename T>
    static std::vector<T*> AllOf(CPlayState& play) {
        std::vector<T*> found;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            if (auto* station = dynamic_cast<T*>(object)) found.push_back(station);
        }
        return found;
    }
};

TEST_F(PlayScreenGarmentStationsTest, TheShopsStationsStandOnTheFloorAndAnswerWishes) {
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    const std::vector<CRecyclingObject*> bins = AllOf<CRecyclingObject>(*play);
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_EQ(bins[0]->name, TString("Bin"));
    EXPECT_EQ(bins[0]->position, TVec2(60, 520));
    EXPECT_EQ(bins[0]->size, TVec2(40, 50));

    CRackObject* rack = play->GetRack();
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->name, TString("Rack"));
    EXPECT_EQ(rack->position, TVec2(120, 300));
    EXPECT_EQ(rack->layer, 32);
    CMannequinObject* mannequin = play->GetMannequin();
    ASSERT_NE(mannequin, nullptr);
    EXPECT_EQ(mannequin->position, TVec2(600, 250));

    const FloorContext& floor = GetFloorContext();
    // Both offers are callables that must be set. Each returns an empty optional until something
    // is placed on its station.
    ASSERT_TRUE(floor.rackOffer && floor.mannequinOffer);
    EXPECT_FALSE(floor.rackOffer().has_value());
    EXPECT_FALSE(floor.mannequinOffer().has_value());
    std::vector<CItemObject*> hands{Styled(*play)};
    // Calls the station as the player's arrival does: through CPlayerInteractor, with the items in
    // the hands.
    static_cast<CPlayerInteractor*>(rack)->OnPlayerArrived(hands);
    ASSERT_TRUE(floor.rackOffer().has_value());
    EXPECT_EQ(floor.rackOffer()->tintId, 3);
    hands = {Styled(*play)};
    static_cast<CPlayerInteractor*>(mannequin)->OnPlayerArrived(hands);
    ASSERT_TRUE(floor.mannequinOffer().has_value());
    EXPECT_EQ(floor.mannequinOffer()->itemId, 100);
}

// A delivered wish pays double when the floor's mannequin wears one like it: the customers ask
// the play screen's floor.
TEST_F(PlayScreenGarmentStationsTest, TheCustomersFloorAsksTheMannequinWhatItWears) {
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    CCustomerFloor* floor = PlayStateFloor();
    ASSERT_NE(floor, nullptr);
    CItemObject* wish = Styled(*play);
    // The answer is false and not nullopt: the floor has a mannequin, but it wears nothing yet.
    EXPECT_EQ(floor->MannequinHolds(wish), std::optional<bool>(false));
    std::vector<CItemObject*> hands{Styled(*play)};
    static_cast<CPlayerInteractor*>(play->GetMannequin())->OnPlayerArrived(hands);
    // True, although the worn item is a different object from the wish: the mannequin is matched
    // by kind, not by identity.
    EXPECT_EQ(floor->MannequinHolds(wish), std::optional<bool>(true));
}

TEST_F(PlayScreenGarmentStationsTest, ABoughtUpgradeSetsTheRackUpAgainKeepingItsGarment) {
    CPlayState* play = Open(0, 1);
    CRackObject* rack = play->GetRack();
    ASSERT_EQ(rack->GetHangers().size(), 1u);
    std::vector<CItemObject*> hands{Styled(*play)};
    CItemObject* garment = hands[0];
    static_cast<CPlayerInteractor*>(rack)->OnPlayerArrived(hands);

    settings->Own("bigger_rack");
    // Once the key is owned, the level rebuilds the rack. The garment stays on hanger 0, and the
    // layer stays 32.
    play->GetLevel()->CheckEndlessUpgrades();
    ASSERT_EQ(rack->GetHangers().size(), 2u);
    EXPECT_EQ(rack->GetHangers()[0].item, garment);
    EXPECT_EQ(garment->position, TVec2(80, 290)) << "at the new first hanger";
    EXPECT_EQ(rack->layer, 32);
}

TEST_F(PlayScreenGarmentStationsTest, ANewMannequinTakesOverWhatTheOldOneWears) {
    CPlayState* play = Open(0, 1);
    CLevel& level = *play->GetLevel();
    CMannequinObject* old = play->GetMannequin();
    std::vector<CItemObject*> hands{Styled(*play)};
    CItemObject* worn = hands[0];
    static_cast<CPlayerInteractor*>(old)->OnPlayerArrived(hands);
    ASSERT_EQ(old->GetSlot(0), worn);

    // Moves the definition's mannequin point before building again, so the new mannequin stands
    // somewhere else and the worn item must move with it.
    level.GetDefinition().mannequinPos = TVec2(650, 260);
    level.GetBuilder().MakeMannequin(level);
    CMannequinObject* made = play->GetMannequin();
    ASSERT_NE(made, old);
    // Exactly one mannequin is left on the floor, and it is the new one.
    EXPECT_EQ(AllOf<CMannequinObject>(*play), std::vector<CMannequinObject*>{made}) << "the old one is gone";
    EXPECT_EQ(made->GetSlot(0), worn);
    EXPECT_EQ(worn->position, TVec2(640, 210)) << "at the new mannequin's point";
}

}  // namespace

// The accessory stand: what it offers by the upgrades owned, which clicks it takes, what the
// player gets on arrival, and the accessory a customer may wish for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CItemObject.h"
#include "tests/game/shopfloor/FloorObjectsTestSupport.h"
#include "tests/game/shopfloor/StationTestSupport.h"

namespace {

// An 80 x 80 stand with four places of 16 x 16 pictures, 40 pixels apart.
constexpr const char* kAccessoriesFile = R"(
<accessory_stands>
  <accessory_stand id="8700">
    <art asset="stand/base"/>
    <positions player_dock="40,90" player_anchor="5,-20" check="40,0"/>
    <sound selected="audio/sfx/pick.ogg"/>
    <accessory pos="20,20"/><accessory pos="60,20"/><accessory pos="20,60"/><accessory pos="60,60"/>
  </accessory_stand>
</accessory_stands>
<accessories>
  <accessory id="8600" upgrade_key="hats"><art asset="acc/hat" output="acc/hat_item"/><value param="15"/></accessory>
  <accessory id="8601" upgrade_key="bags"><art asset="acc/bag" output="acc/bag_item"/><value param="20"/></accessory>
  <accessory id="8601" upgrade_key="bags_plus"><art asset="acc/bag" output="acc/bag_item"/><value param="30"/></accessory>
  <accessory id="8602" upgrade_key="belts"><art asset="acc/belt" output="acc/belt_item"/><value param="5"/></accessory>
  <accessory id="8603" upgrade_key="shoes"><art asset="acc/shoe" output="acc/shoe_item"/><value param="8"/></accessory>
  <accessory id="8604" upgrade_key="scarves"><art asset="acc/scarf" output="acc/scarf_item"/><value param="9"/></accessory>
</accessories>)";

// Each test publishes the stand file, an 80 x 80 stand picture and a 16 x 16 picture per
// accessory.
class AccessoryStandTest : public StationFloorTest {
protected:
    void SetUp() override {
        StationFloorTest::SetUp();
        Publish("data/accessories.xml", kAccessoriesFile);
        PublishPicture("stand/base.png", 80, 80);
        for (const char* name : {"hat", "bag", "belt", "shoe", "scarf"}) {
            PublishPicture(std::string("acc/") + name + ".png", 16, 16);
        }
    }
    // The stand is added to the floor and built from definition 8700 with its centre at (400,
    // 300).
    CAccessoryObject* Stand() {
        auto* stand = Add(new CAccessoryObject());
        stand->Init(8700, TVec2(400, 300));
        return stand;
    }
    // The centre of place i on the stand at (400, 300).
    static TPoint Place(int i) { return TPoint{380 + 40 * (i % 2), 280 + 40 * (i / 2)}; }
};

TEST_F(AccessoryStandTest, AccessoriesAreOfferedByTheUpgradesOwnedIntoFreePlaces) {
    settings.Own("hats");
    settings.Own("bags_plus");
    settings.Own("shoes");
    CAccessoryObject* stand = Stand();
    // An empty stand carries only kDepthOnAdd.
    EXPECT_EQ(stand->flags, Velox::CObject::kDepthOnAdd) << "the empty stand is neither drawn nor updated";
    ASSERT_EQ(stand->GetSlots().size(), 4u);

    EXPECT_TRUE(stand->OfferAccessory(8600));
    // The first accessory offered switches on updating and drawing.
    EXPECT_EQ(stand->flags, Velox::CObject::kUpdated | Velox::CObject::kVisible | Velox::CObject::kDepthOnAdd);
    // Id 8601 is defined twice; only bags_plus is owned, so its definition, with value 30, is the
    // one offered.
    EXPECT_TRUE(stand->OfferAccessory(8601)) << "a later definition of the id whose upgrade is owned";
    EXPECT_FALSE(stand->OfferAccessory(8602)) << "not owned";
    EXPECT_FALSE(stand->OfferAccessory(8605)) << "no such accessory";
    EXPECT_TRUE(stand->OfferAccessory(8603));

    ASSERT_EQ(stand->GetAccessoryCount(), 3);
    const AccessorySlot& bag = stand->GetSlots()[1];
    EXPECT_EQ(bag.id, 8601);
    EXPECT_EQ(bag.value, 30);
    EXPECT_STREQ(bag.output.CStr(), "acc/bag_item");
    // The place's position is kept relative to the stand's centre: (60, 20) minus the half size
    // (40, 40) gives (20, -20).
    EXPECT_EQ(bag.pos, TVec2(20, -20));
    EXPECT_EQ(bag.picture->GetParent(), stand->sprite.get());
    EXPECT_TRUE(stand->HasAccessory(8603));
    EXPECT_FALSE(stand->HasAccessory(8602));
    // The three accepted offers filled places 0, 1 and 2 in order, leaving the last place free.
    EXPECT_FALSE(stand->GetSlots()[3].occupied);
}

TEST_F(AccessoryStandTest, MoreAccessoriesThanPlacesLeaveTheExtraOnesOut) {
    for (const char* key : {"hats", "bags", "belts", "shoes", "scarves"}) settings.Own(key);
    CAccessoryObject* stand = Stand();
    // All five offers report true although the fifth finds no free place and is not shown.
    for (int id = 8600; id <= 8604; ++id) EXPECT_TRUE(stand->OfferAccessory(id)) << id;
    EXPECT_EQ(stand->GetAccessoryCount(), 4);
    EXPECT_FALSE(stand->HasAccessory(8604));
}

TEST_F(AccessoryStandTest, OnlyTheAccessoriesTakeClicksAndTheBareStandPassesThemOn) {
    settings.Own("hats");
    CAccessoryObject* stand = Stand();
    stand->OfferAccessory(8600);
    // Only an occupied place takes a hit; empty places and the stand's own picture do not.
    EXPECT_TRUE(stand->HitTest(Place(0)));
    EXPECT_FALSE(stand->HitTest(Place(1))) << "an empty place";
    EXPECT_FALSE(stand->HitTest(TPoint{400, 300})) << "the stand's own picture";
    // A click on the bare stand is not taken by any floor object and sends no walk; a click on an
    // accessory sends one.
    EXPECT_FALSE(floor->objects.OnMouseUp(TPoint{400, 300}));
    EXPECT_TRUE(Walks().empty());
    EXPECT_TRUE(floor->objects.OnMouseUp(Place(0)));
    EXPECT_EQ(Walks().size(), 1u);
}

TEST_F(AccessoryStandTest, TheArrivalHandsTheSelectedAccessoryToEmptyHandsOnly) {
    settings.Own("hats");
    settings.Own("bags");
    CAccessoryObject* stand = Stand();
    stand->OfferAccessory(8600);
    stand->OfferAccessory(8601);
    CPlayerInteractor& interactor = *stand;

    // A click beside the accessories still sends the player, who then gets nothing.
    EXPECT_TRUE(stand->OnMouseUp(Place(3)));
    EXPECT_TRUE(stand->IsCheckmarkShown());
    EXPECT_EQ(stand->GetSelectedSlot().id, -1);
    std::vector<CItemObject*> hands;
    // Arriving with nothing selected hands over nothing and hides the checkmark.
    interactor.OnPlayerArrived(hands);
    EXPECT_TRUE(hands.empty());
    EXPECT_FALSE(stand->IsCheckmarkShown());

    stand->OnMouseUp(Place(1));
    EXPECT_EQ(stand->GetSelectedSlot().id, 8601);
    CItemObject* held = Add(new CItemObject());
    hands = {held};
    interactor.OnPlayerArrived(hands);
    // Hands that already hold an item take nothing and are left as they were.
    EXPECT_EQ(hands, std::vector<CItemObject*>{held}) << "full hands take nothing";
    EXPECT_EQ(stand->GetSelectedSlot().id, 8601) << "the selection stays";

    hands.clear();
    interactor.OnPlayerArrived(hands);
    ASSERT_EQ(hands.size(), 1u);
    const CItemObject* bag = hands[0];
    // Only bags, not bags_plus, is owned in this test, so the bag is made from the definition with
    // value 20.
    EXPECT_EQ(bag->GetDesc().itemId, 8601);
    EXPECT_EQ(bag->GetDesc().value, 20);
    EXPECT_EQ(bag->GetOwner(), stand);
    // The item is placed at the player anchor written in the file, with no offset added.
    EXPECT_EQ(bag->position, TVec2(5, -20)) << "the player's anchor, as written";
    EXPECT_NE(std::find(floor->objects.GetObjects().begin(), floor->objects.GetObjects().end(), bag),
              floor->objects.GetObjects().end());
    EXPECT_EQ(stand->GetSelectedSlot().id, -1);
    EXPECT_TRUE(stand->HasAccessory(8601)) << "the stand never runs out";
    EXPECT_TRUE(sounds.calls.empty()) << "the selected sound is kept unplayed";
}

TEST_F(AccessoryStandTest, ARandomAccessoryIsDrawnFromTheFloorsGeneratorOverThePlacesShown) {
    for (const char* key : {"hats", "bags", "belts", "shoes"}) settings.Own(key);
    CAccessoryObject* stand = Stand();
    int id = 7;
    TString asset = "kept";
    // With no accessories shown, the id is set to 0 and the asset is left untouched, and no word
    // is drawn.
    stand->GetRandomAccessory(id, asset);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(asset.CStr(), "kept");

    for (int offered = 8600; offered <= 8603; ++offered) stand->OfferAccessory(offered);
    ScriptedWords words;
    // Each word picks index word % 4 among the four places shown: 0 to 3 pick them in order, 6
    // picks index 2 (8602) and 4000000001 picks index 1 (8601).
    words.Queue({0, 1, 2, 3, 6, 4000000001u});
    GetFloorContext().random = words.Source();
    const int expected[] = {8600, 8601, 8602, 8603, 8602, 8601};
    for (int want : expected) {
        stand->GetRandomAccessory(id, asset);
        EXPECT_EQ(id, want);
    }
    // The asset is that of the last accessory drawn, 8601.
    EXPECT_STREQ(asset.CStr(), "acc/bag");
    // Each draw takes exactly one word.
    EXPECT_EQ(words.Left(), 0u);
}

}  // namespace

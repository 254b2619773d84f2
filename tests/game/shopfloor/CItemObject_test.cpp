// Items: what makes two items the same, what they are worth, how the catalogue is read, how wishes
// are drawn, and how items take the mouse.
#include <gtest/gtest.h>

#include <climits>

#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "tests/game/shopfloor/FloorObjectsTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// Two elements share id 20 and the tests expect the first to win, with its asset joined to its
// asset_root as "styled/flowers/dress". Item 2 is defined here but left out of most level lists,
// so it shows whether unlisted ids are skipped. Doodads sit in their own section.
constexpr const char* kItems = R"(
  <items>
    <item id="1" asset="garments/dress" on_hanger_point="3,4" bubble_point="2,-3" bubble_scale="0.6" value="10"/>
    <item id="2" asset="garments/skirt" value="12"/>
    <item id="20" asset_root="styled/flowers" asset="dress" on_hanger_point="5,6" bubble_point="1,2"
          mannequin_point="7,8" mannequin_type="2" bubble_scale="0.5" value="25" carried_point="9,10"/>
    <item id="20" asset_root="ignored" asset="second" value="999"/>
    <item id="21" asset_root="styled/stripes" asset="skirt" value="30"/>
  </items>
  <doodads>
    <doodad id="40" asset="sparkles" value="7"/>
  </doodads>
)";

// The four vectors are moved into the lists in the order bases, tints, items, doodads. The
// catalogue reads only these ids, and random wishes draw only from them.
LevelItemLists Lists(std::vector<int> bases, std::vector<int> tints, std::vector<int> items, std::vector<int> doodads) {
    LevelItemLists lists;
    lists.baseIds = std::move(bases);
    lists.tintIds = std::move(tints);
    lists.itemIds = std::move(items);
    lists.doodadIds = std::move(doodads);
    return lists;
}

class ItemTest : public ::testing::Test {
protected:
    // Every test starts from kItems. Tests that need another catalogue overwrite or remove the
    // file before loading.
    void SetUp() override { assets.Write("data/items.xml", kItems); }

    // A request with a null owner at (50, 60). The tests below show how the kind decides where the
    // wish comes from. Kinds 1, 2 and 7 take draws from rig.words. Kind 5 keeps desc. Kind 3 asks
    // rackOffer and kind 4 asks mannequinOffer.
    CItemObject* Wish(int kind, CItemDesc desc = {}) {
        auto* item = rig.Add(new CItemObject());
        item->InitRequest(nullptr, kind, desc, TVec2(50, 60));
        return item;
    }

    FloorAssets assets;
    FloorRig rig;
};

TEST_F(ItemTest, ItemsAreTheSameByItemTintAndDoodad) {
    struct Case {
        CItemDesc other;
        bool same;
        const char* why;
    };
    // The fields go base, tint, item, doodad, value. The cases change one field at a time against
    // this.
    const CItemDesc base{1, 3, 20, -1, 100};
    const Case cases[] = {
        {{1, 3, 20, -1, 100}, true, "equal"},
        {{2, 3, 20, -1, 5}, true, "base id and value do not count"},
        {{1, 4, 20, -1, 100}, false, "tint"},
        {{1, 3, 21, -1, 100}, false, "item"},
        {{1, 3, 20, 40, 100}, false, "a doodad against none"},
    };
    // Kind 5 keeps the given desc. Each call adds a fresh object, so every case compares two
    // distinct items.
    auto make = [&](const CItemDesc& desc) {
        auto* item = rig.Add(new CItemObject());
        item->InitRequest(nullptr, 5, desc, TVec2());
        return item;
    };
    CItemObject* first = make(base);
    // Every case is compared with the same first item, so only the field the case changes can make
    // the result differ.
    for (const Case& c : cases) EXPECT_EQ(first->IsSameAs(make(c.other)), c.same) << c.why;
    EXPECT_FALSE(first->IsSameAs(nullptr));

    // Accessories and treats set neither base nor tint: they start as "none" and compare alike.
    CItemObject* accessory = rig.Add(new CItemObject());
    CItemObject* sameAccessory = rig.Add(new CItemObject());
    // The two setups take their arguments in different orders. For the accessory it is id, asset,
    // position, value. For the treat it is asset, id, then two positions.
    accessory->InitAccessory(nullptr, 70, "acc/hat", TVec2(), 5);
    sameAccessory->InitTreat(nullptr, "acc/hat", 70, TVec2(), TVec2());
    EXPECT_EQ(accessory->GetDesc().tintId, -1);
    EXPECT_EQ(accessory->GetDesc().baseId, -1);
    EXPECT_TRUE(accessory->IsSameAs(sameAccessory));
}

// The tests expect the added share to be cut toward zero before it is added. For example, 25 at
// 10% adds 2 (not 2.5), giving 27. At -10% it adds -2, giving 23. Sums past the int range are held
// at INT_MAX or INT_MIN rather than wrapping.
TEST_F(ItemTest, ValuePercentTruncatesAndSaturates) {
    struct Case {
        int value;
        int percent;
        int expected;
    };
    const Case cases[] = {
        {25, 10, 27}, {-25, 10, -27}, {25, -10, 23}, {INT_MAX, 100, INT_MAX}, {INT_MIN, 100, INT_MIN}, {7, 0, 7},
    };
    for (const Case& c : cases) {
        // A plain stack object is used, not one added to the rig. The accessory's value argument
        // sets the starting worth.
        CItemObject item;
        item.InitAccessory(nullptr, 1, "", TVec2(), c.value);
        item.AddValuePercent(c.percent);
        EXPECT_EQ(item.GetDesc().value, c.expected) << c.value << " + " << c.percent << "%";
    }
}

// Only ids 1, 3, 20 and 40 are asked for. Id 2 exists in the file but must stay unread.
TEST_F(ItemTest, CatalogueReadsTheLevelsIdsOnly) {
    ASSERT_TRUE(LoadItemCatalogue(Lists({1}, {3}, {20}, {40})));
    const ItemDefinition& garment = GetItemDefinition(1);
    EXPECT_EQ(garment.asset, TString("garments/dress"));
    EXPECT_EQ(garment.onHangerPoint, TVec2(3, 4));
    EXPECT_EQ(garment.value, 10);

    const ItemDefinition& styled = GetItemDefinition(20);
    // The second id-20 element ("ignored", "second", 999) must not overwrite the first.
    EXPECT_EQ(styled.asset, TString("styled/flowers/dress")) << "the first matching element wins";
    EXPECT_EQ(styled.assetRoot, TString("styled/flowers"));
    EXPECT_EQ(styled.bubblePoint, TVec2(1, 2));
    EXPECT_EQ(styled.mannequinPoint, TVec2(7, 8));
    EXPECT_EQ(styled.carriedPoint, TVec2(9, 10));
    EXPECT_EQ(styled.mannequinType, 2);
    EXPECT_FLOAT_EQ(styled.bubbleScale, 0.5f);
    EXPECT_EQ(styled.value, 25);
    EXPECT_EQ(GetDoodadDefinition(40).asset, TString("sparkles"));
    EXPECT_EQ(GetDoodadDefinition(40).value, 7);

    EXPECT_EQ(GetItemDefinition(2).asset, TString()) << "not in the level's lists: not read";
    // An id with no definition gives a default: an empty asset, value 0 and zero points.
    const ItemDefinition& undefined = GetItemDefinition(77);
    EXPECT_TRUE(undefined.asset.IsEmpty());
    EXPECT_EQ(undefined.value, 0);
    EXPECT_EQ(undefined.onHangerPoint, TVec2(0, 0));
}

TEST_F(ItemTest, CatalogueWithoutFileOrItems) {
    // The file holds doodads but no <items> section.
    assets.Write("data/items.xml", "<doodads><doodad id=\"40\" value=\"7\"/></doodads>");
    // Loading still reports success, but nothing is read, and the level's lists are kept.
    EXPECT_TRUE(LoadItemCatalogue(Lists({1}, {}, {}, {40})));
    EXPECT_EQ(GetDoodadDefinition(40).value, 0) << "without items nothing is read, not even doodads";
    EXPECT_EQ(GetCurrentItemLists().doodadIds, std::vector<int>{40});
    // Every garment would otherwise show only as "Texture not found: " with an empty name.
    const std::string line = "Items: data/items.xml has no <items>; no garment is defined";
    EXPECT_NE(assets.Log().find(line), std::string::npos) << assets.Log();

    // The length is passed explicitly so that the embedded zero bytes are written too.
    assets.Write("data/items.xml", std::string("\x89\0\xff garbage <<\0", 16));
    EXPECT_TRUE(LoadItemCatalogue(Lists({1}, {}, {}, {})));
    const std::string log = assets.Log();
    // The warning must appear exactly twice, once for each load. The garbage file warns just as
    // the doodads-only file did, and not more than once.
    const std::size_t second = log.find(line, log.find(line) + 1);
    ASSERT_NE(second, std::string::npos) << "a garbage file says so too: " << log;
    EXPECT_EQ(log.find(line, second + 1), std::string::npos) << "once: " << log;

    assets.Remove("data/items.xml");
    // A missing file makes the load fail, yet the new lists replace the old ones anyway.
    EXPECT_FALSE(LoadItemCatalogue(Lists({2}, {}, {}, {})));
    EXPECT_EQ(GetCurrentItemLists().baseIds, std::vector<int>{2}) << "the lists are kept all the same";
}

TEST_F(ItemTest, RandomWishesDrawFromTheLevelsLists) {
    // Item 2 is worth 12 and item 20 is worth 25. Tints have no entries, so they add nothing to
    // the value.
    ASSERT_TRUE(LoadItemCatalogue(Lists({1, 2}, {3, 4, 5}, {20, 21}, {40})));
    // Base, tint, item, then the doodad slot among count + 1.
    rig.words.Queue({1, 5, 2, 0, /* second wish */ 0, 0, 1, 1});
    const CItemDesc first = Wish(1)->GetDesc();
    EXPECT_EQ(first.baseId, 2);
    EXPECT_EQ(first.tintId, 5);
    EXPECT_EQ(first.itemId, 20);
    EXPECT_EQ(first.doodadId, 40);
    EXPECT_EQ(first.value, 12 + 25 + 7) << "garment, pattern and doodad, each once";
    const CItemDesc second = Wish(7)->GetDesc();
    EXPECT_EQ(second.baseId, 1);
    EXPECT_EQ(second.itemId, 21);
    EXPECT_EQ(second.doodadId, -1) << "the last slot is no doodad";
    EXPECT_EQ(second.value, 10 + 30);
    // Each wish takes exactly four draws, so the eight queued words are used up.
    EXPECT_EQ(rig.words.Left(), 0u);
}

TEST_F(ItemTest, RandomWishesWithEmptyListsDoNotFault) {
    ASSERT_TRUE(LoadItemCatalogue(Lists({}, {}, {}, {})));
    // With every list empty, each id stays -1. The four draws are still taken.
    rig.words.Queue({9, 9, 9, 9});
    const CItemDesc desc = Wish(2)->GetDesc();
    EXPECT_EQ(desc.baseId, -1);
    EXPECT_EQ(desc.tintId, -1);
    EXPECT_EQ(desc.itemId, -1);
    EXPECT_EQ(desc.doodadId, -1) << "an empty doodad list never gives a doodad";
    EXPECT_EQ(rig.words.Left(), 0u) << "every draw is taken, so the draws after it stay in place";
}

TEST_F(ItemTest, WithoutPatternsAWishIsAPlainGarmentOfItsTint) {
    // A day with a fabricator only: nothing to pattern, so customers ask for plain garments.
    ASSERT_TRUE(LoadItemCatalogue(Lists({1}, {3}, {}, {})));
    // Base and tint draw 0, which gives garment 1 in tint 3. There is no item list to draw a
    // pattern from.
    rig.words.Queue({0, 0, 0, 0});
    CItemObject* wish = Wish(1);
    EXPECT_EQ(wish->GetDesc().itemId, -1);
    EXPECT_EQ(wish->GetDesc().value, 10) << "the garment's worth";
    ASSERT_NE(wish->GetPicture(), nullptr);
    const TMat3& picture = wish->GetPicture()->GetDrawSpec().matrix;
    // Row 2 of the picture's matrix holds its translation. The picture sits at garment 1's
    // bubble_point (2, -3). The item's sprite is scaled by its bubble_scale of 0.6.
    EXPECT_EQ(TVec2(picture.m[2][0], picture.m[2][1]), TVec2(2, -3)) << "the garment's bubble point";
    EXPECT_FLOAT_EQ(wish->sprite->GetDrawSpec().matrix.m[0][0], 0.6f) << "the garment's bubble scale";

    auto* skirt = rig.Add(new CItemObject());
    skirt->InitGarment(nullptr, 2, TVec2(), 3);
    auto* otherTint = rig.Add(new CItemObject());
    otherTint->InitGarment(nullptr, 1, TVec2(), 4);
    // The skirt has a different base, but the same tint and no item or doodad. Sameness ignores
    // the base, so the skirt serves.
    EXPECT_TRUE(wish->IsSameAs(skirt)) << "a garment of the wished tint serves, as for every item";
    EXPECT_FALSE(wish->IsSameAs(otherTint));
}

TEST_F(ItemTest, WishesOfGivenItemsAndOfStations) {
    ASSERT_TRUE(LoadItemCatalogue(Lists({1}, {3}, {20}, {})));
    // The given value of 0 is not kept. The worth is worked out from the catalogue: garment 1 (10)
    // plus pattern 20 (25).
    const CItemObject* given = Wish(5, CItemDesc{1, 3, 20, -1, 0});
    EXPECT_EQ(given->GetDesc().value, 10 + 25) << "garment and pattern";
    EXPECT_TRUE(given->IsLocked());
    EXPECT_TRUE(given->IsHangable());

    // Nothing on the rack: a random wish.
    rig.words.Queue({0, 0, 0, 0});
    // An empty offer makes kind 3 fall back to a random wish. That wish takes all four queued
    // draws, and the only item, 20, is chosen.
    GetFloorContext().rackOffer = [] { return std::optional<CItemDesc>(); };
    EXPECT_EQ(Wish(3)->GetDesc().itemId, 20);
    EXPECT_EQ(rig.words.Left(), 0u);

    // The offered desc is kept whole. This includes tint 8, which is not in the level's lists, and
    // its own value of 55.
    GetFloorContext().mannequinOffer = [] { return std::optional<CItemDesc>(CItemDesc{1, 8, 20, -1, 55}); };
    const CItemDesc shown = Wish(4)->GetDesc();
    EXPECT_EQ(shown.tintId, 8);
    EXPECT_EQ(shown.value, 55);
}

TEST_F(ItemTest, LockedAndNoClickItemsIgnoreTheMouse) {
    // A given (locked) wish refuses mouse down and up, and the mouse entering does not mark it as
    // hovered.
    CItemObject* wish = Wish(5, CItemDesc{1, 3, 20, -1, 0});
    EXPECT_FALSE(wish->OnMouseDown(TPoint{0, 0}));
    EXPECT_FALSE(wish->OnMouseUp(TPoint{0, 0}));
    wish->OnMouseEnter(TPoint{0, 0});
    EXPECT_FALSE(wish->mouseOver);

    CItemObject* accessory = rig.Add(new CItemObject());
    accessory->InitAccessory(nullptr, 70, "acc/hat", TVec2(), 5);
    EXPECT_TRUE(accessory->IsNoClick());
    // Accessories are no-click, so they fail the hit test.
    EXPECT_FALSE(accessory->HitTest(TPoint{0, 0}));
}

TEST_F(ItemTest, AClickIsPassedToTheOwnerUntilTheOwnerIsGone) {
    auto* owner = rig.Add(new StubStation(7, TVec2()));
    // The owner must accept messages for the click to reach its queue.
    owner->flags = Velox::CObject::kReceivesMessages;
    auto* garment = rig.Add(new CItemObject());
    garment->InitGarment(owner, 1, TVec2(10, 10), 3);
    EXPECT_TRUE(garment->OnMouseDown(TPoint{0, 0}));
    EXPECT_TRUE(garment->OnMouseUp(TPoint{0, 0}));
    // A down followed by an up posts exactly one clicked message, with the garment as sender.
    ASSERT_EQ(owner->queue.size(), 1u);
    EXPECT_EQ(owner->queue.front().id, CItemObject::kClickedMessage);
    EXPECT_EQ(owner->queue.front().sender, garment);

    // Removing the owner from the object list clears the item's owner pointer. The next mouse up
    // still counts as handled, with no one to tell.
    rig.objects->RemoveObject(owner);
    EXPECT_EQ(garment->GetOwner(), nullptr);
    EXPECT_TRUE(garment->OnMouseUp(TPoint{0, 0})) << "no owner to tell, and nothing stale touched";
}

TEST_F(ItemTest, GarmentsAreTintedAndStyledKeepingTheHanger) {
    ASSERT_TRUE(LoadItemCatalogue(Lists({1}, {}, {20}, {40})));
    auto* garment = rig.Add(new CItemObject());
    garment->InitGarment(nullptr, 1, TVec2(10, 10), 3);
    ASSERT_NE(garment->GetHanger(), nullptr);
    ASSERT_NE(garment->GetPicture(), nullptr);
    // Item 1 has no carried_point, so the offset is (0, 0).
    EXPECT_EQ(garment->GetCarriedOffset(), TVec2(0, 0));
    EXPECT_EQ(garment->flags, Velox::CObject::kVisible);
    // The two children are the hanger and the picture.
    EXPECT_EQ(garment->sprite->GetChildren().size(), 2u);

    // The styled setup moves the item and takes item 20's value of 25 as the whole worth.
    garment->InitStyled(nullptr, 20, TVec2(30, 40));
    EXPECT_EQ(garment->position, TVec2(30, 40));
    EXPECT_EQ(garment->GetDesc().value, 25);
    EXPECT_EQ(garment->sprite->GetChildren().size(), 2u) << "the picture is replaced, the hanger stays";
    EXPECT_EQ(garment->GetMannequinPoint(), TVec2(7, 8));
    EXPECT_EQ(garment->GetMannequinType(), 2);

    garment->AddDoodad(40);
    EXPECT_EQ(garment->GetDesc().doodadId, 40);
    // Adding doodad 40 adds its value of 7 to 25, giving 32, and adds a third sprite child.
    EXPECT_EQ(garment->GetDesc().value, 32);
    EXPECT_EQ(garment->sprite->GetChildren().size(), 3u);

    garment->SetPosition(TVec2(1, 1));
    EXPECT_EQ(garment->position, TVec2(1, 1));
}

}  // namespace

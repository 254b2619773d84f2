// The mannequin: its definition, dressing it, taking garments off and exchanging them, the clicked
// garment, what customers draw from it and the visits counted.
#include <gtest/gtest.h>

#include <map>

#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/FloorSprites.h"
#include "tests/game/shopfloor/GarmentStationTestSupport.h"

namespace {

// Zero stands for "no item": an empty slot in Slots() and empty hands in the arrival cases.
constexpr int kNone = 0;
// The mannequin stands at (200, 300), 60 x 120: its top-left corner is (170, 240).
const TVec2 kMannequinAt(200, 300);
// A point inside the mannequin's box, which spans x 170..230 and y 240..360. The arrival cases
// click here to mean the body, and they expect slot -1 even while garments are worn.
const TPoint kBody{215, 340};

// Each test starts with one mannequin of definition 8300, centred on kMannequinAt. Its 60 x 120
// size comes from the published picture.
class MannequinTest : public GarmentStationTest {
protected:
    void SetUp() override {
        GarmentStationTest::SetUp();
        PublishPicture("stations/mannequin.png", 60, 120);
        // Both positions are measured from the top-left corner (170, 240). The dock "30,130" gives
        // (200, 370). The check "30,0" gives (200, 240), which is (0, -60) from the position (200,
        // 300).
        Publish("data/mannequins.xml", R"(<mannequins>
            <mannequin id="8300"><art asset="stations/mannequin"/>
              <positions player_dock="30,130" check="30,0"/><sound name="ignored"/></mannequin>
          </mannequins>)");
        mannequin = Add(new CMannequinObject());
        // Init is given the mannequin's centre; its corner follows from the picture's size.
        mannequin->Init(8300, kMannequinAt);
    }

    // Dresses the mannequin with new garments of these ids.
    std::map<int, CItemObject*> Dress(const std::vector<int>& ids) {
        // Garments go in the order of ids. A duplicate id would place both garments but keep only
        // the later one in the map. Dress({}) places nothing.
        std::map<int, CItemObject*> worn;
        for (int id : ids) {
            worn[id] = Garment(id);
            mannequin->PlaceItem(worn[id]);
        }
        return worn;
    }
    // The item ids in slots 0, 1 and 2 (0 for an empty slot).
    std::vector<int> Slots() const {
        std::vector<int> ids;
        // Exactly three slots are read, so every slotsAfter in the cases has three entries.
        for (int slot = 0; slot < 3; ++slot) {
            const CItemObject* item = mannequin->GetSlot(slot);
            ids.push_back(item ? item->GetDesc().itemId : kNone);
        }
        return ids;
    }
    // Turns the hands into ids, with nulls as kNone, so they can be compared with handsAfter.
    static std::vector<int> Ids(const std::vector<CItemObject*>& hands) {
        std::vector<int> ids;
        for (const CItemObject* item : hands) ids.push_back(item ? item->GetDesc().itemId : kNone);
        return ids;
    }

    // Reassigned by each arrival case after NewFloor, so Slots() and Dress() act on that case's
    // mannequin.
    CMannequinObject* mannequin = nullptr;
};

TEST_F(MannequinTest, TheDefinitionPlacesTheDockAndTheCheckmark) {
    EXPECT_EQ(mannequin->size, TVec2(60, 120));
    EXPECT_EQ(mannequin->GetPlayerDockPoint(), TVec2(200, 370));
    EXPECT_EQ(mannequin->GetCheckOffset(), TVec2(0, -60));
    EXPECT_EQ(mannequin->GetWalkMessageId(), 6);
    EXPECT_EQ(mannequin->flags, 0x55u);
    EXPECT_TRUE(mannequin->HitTest(kBody));

    // Id 4 has no entry in mannequins.xml. Init still succeeds, but LoadDefinition reports false
    // and the size stays (0, 0), so no point hits the mannequin.
    auto* lost = Add(new CMannequinObject());
    EXPECT_TRUE(lost->Init(4, TVec2(50, 50))) << "set up even without a definition";
    EXPECT_FALSE(lost->LoadDefinition(4));
    EXPECT_EQ(lost->size, TVec2(0, 0));
    EXPECT_FALSE(lost->HitTest(TPoint{50, 50}));
}

TEST_F(MannequinTest, APlacedGarmentIsDrawnAboveTheMannequinWithoutItsHanger) {
    // Worn layers follow base + 3 - slot: with base 20, slot 0 is 23, slot 1 is 22 and slot 2 is
    // 21.
    mannequin->SetLayer(20);
    const std::map<int, CItemObject*> worn = Dress({kTop, kBottom});
    EXPECT_EQ(worn.at(kTop)->layer, 23) << "slot 0 in front";
    EXPECT_EQ(worn.at(kBottom)->layer, 22);
    // The auto-depth flag is cleared on a worn garment, so the layer given by the mannequin holds.
    EXPECT_EQ(worn.at(kTop)->flags & Velox::CObject::kAutoDepth, 0u);
    EXPECT_EQ(worn.at(kTop)->position, TVec2(190, 250)) << "the mannequin point from the picture's corner";
    EXPECT_EQ(worn.at(kBottom)->position, TVec2(190, 300));
    EXPECT_FALSE(worn.at(kTop)->GetHanger()->IsVisible());

    // Dress({}) adds nothing; the top and the bottom from above are still worn, and the layer is
    // set again before the arrival.
    Dress({});
    mannequin->SetLayer(20);
    CItemObject* outfit = Garment(kOutfit);
    std::vector<CItemObject*> hands;
    // With empty hands, the first worn garment in slot order, the top, comes off.
    Arrive(*mannequin, hands);  // the top comes off
    EXPECT_TRUE(hands[0]->GetHanger()->IsVisible()) << "a garment taken off hangs on its hanger again";
    mannequin->PlaceItem(outfit);
    // An outfit takes slot 2, so its layer is 20 + 3 - 2 = 21.
    EXPECT_EQ(outfit->layer, 21);
}

TEST_F(MannequinTest, ArrivalsDressTakeOffAndExchange) {
    // What is worn, where the click was (a worn item's slot, or -1 for the body), what is held
    // (kNone: empty hands), then the slots and the hands after the arrival.
    struct Case {
        std::vector<int> worn;
        int clicked;
        int held;
        std::vector<int> slotsAfter;
        std::vector<int> handsAfter;
        const char* why;
    };
    // Rules drawn from the table: held garments go to the slot of their type. An outfit needs both
    // the top and the bottom slots free, or it replaces the one garment in the way. Plain
    // garments, ids outside 100..799 and types beyond the three slots stay in the hands.
    const Case cases[] = {
        {{}, -1, kNone, {0, 0, 0}, {}, "bare mannequin, empty hands: nothing"},
        {{}, -1, kTop, {kTop, 0, 0}, {}, "a bare mannequin is dressed"},
        {{}, -1, kOutfit, {0, 0, kOutfit}, {}, "an outfit on a bare mannequin"},
        {{kTop}, -1, kNone, {0, 0, 0}, {kTop}, "the first worn comes off"},
        {{kTop, kBottom}, -1, kNone, {0, kBottom, 0}, {kTop}, "the first worn in slot order"},
        {{kTop}, -1, kBottom, {kTop, kBottom, 0}, {}, "a bottom beside the top"},
        {{kTop}, -1, kOutfit, {0, 0, kOutfit}, {kTop}, "an outfit takes the top's place"},
        {{kOutfit}, -1, kBottom, {0, kBottom, 0}, {kOutfit}, "the outfit comes off for a bottom"},
        {{kOutfit}, -1, kOutfit, {0, 0, kOutfit}, {kOutfit}, "outfit for outfit"},
        {{kTop, kBottom}, -1, kOutfit, {kTop, kBottom, 0}, {kOutfit}, "no room for an outfit: it stays"},
        {{kTop}, -1, kPlainGarment, {kTop, 0, 0}, {kPlainGarment}, "a plain garment is not worn"},
        {{kTop}, -1, kLowId, {kTop, 0, 0}, {kLowId}, "item id below 100"},
        {{kTop}, -1, kHighId, {kTop, 0, 0}, {kHighId}, "item id above 799"},
        {{}, -1, kOddType, {0, 0, 0}, {kOddType}, "a mannequin type beyond the three slots"},
        {{kTop, kBottom}, 1, kNone, {kTop, 0, 0}, {kBottom}, "the clicked garment comes off"},
        {{kTop}, 0, kTop, {kTop, 0, 0}, {kTop}, "exchanged for the clicked one"},
        {{kTop}, 0, kBottom, {0, kBottom, 0}, {kTop}, "a bottom in place of the clicked top"},
        {{kTop, kBottom}, 0, kOutfit, {kTop, kBottom, 0}, {kOutfit}, "no exchange fits: nothing moves"},
        {{kTop}, 0, kPlainGarment, {kTop, 0, 0}, {kPlainGarment}, "a plain garment is not worn"},
        {{kTop}, 0, kHighId, {kTop, 0, 0}, {kHighId}, "a click on a worn garment brings no accessory on"},
        {{kOutfit}, 2, kOddType, {0, 0, kOutfit}, {kOddType}, "nor a type beyond the slots"},
    };
    // Every case builds a new floor and a new mannequin, so no slot, click or counter carries over
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NewFloor();
        JoinFloor();
        UseFloorWords();
        mannequin = Add(new CMannequinObject());
        mannequin->Init(8300, kMannequinAt);
        Dress(c.worn);
        // -1 clicks the body; any other value clicks on the garment worn in that slot, which Dress
        // must have filled.
        if (c.clicked == -1) {
            mannequin->OnMouseUp(kBody);
        } else {
            mannequin->OnMouseUp(On(*mannequin->GetSlot(c.clicked)));
        }
        EXPECT_EQ(mannequin->GetClickedSlot(), c.clicked);
        std::vector<CItemObject*> hands;
        // At most one garment is held. Its pointer is kept to check its hanger after the arrival.
        if (c.held != kNone) hands.push_back(Garment(c.held));
        CItemObject* held = hands.empty() ? nullptr : hands.back();
        // Read before the arrival, so each arrival must add exactly one visit.
        const int visits = Counter(kMetricsMannequinVisits);

        Arrive(*mannequin, hands);
        EXPECT_EQ(Slots(), c.slotsAfter);
        EXPECT_EQ(Ids(hands), c.handsAfter);
        EXPECT_EQ(mannequin->GetClickedSlot(), -1) << "the click is forgotten after every arrival";
        EXPECT_EQ(Counter(kMetricsMannequinVisits), visits + 1);
        EXPECT_FALSE(mannequin->IsCheckmarkShown());
        // The hanger is checked only when the held garment itself is still last in the hands, as
        // in the cases where it is refused.
        if (held != nullptr && !hands.empty() && hands.back() == held) {
            EXPECT_TRUE(held->GetHanger()->IsVisible()) << "an item left in the hands keeps its hanger";
        }
    }
}

TEST_F(MannequinTest, OfOverlappingWornGarmentsTheHigherSlotIsClicked) {
    // kHighBottom is drawn at the same point as the top, so one click covers both garments.
    const std::map<int, CItemObject*> worn = Dress({kTop, kHighBottom});
    ASSERT_EQ(worn.at(kTop)->position, worn.at(kHighBottom)->position);
    mannequin->OnMouseUp(On(*worn.at(kTop)));
    // The click lands on the top's picture, but the higher slot, 1, wins.
    EXPECT_EQ(mannequin->GetClickedSlot(), 1);
    EXPECT_TRUE(worn.at(kTop)->IsNoClick()) << "worn garments stay out of the mouse's way";
    EXPECT_TRUE(worn.at(kHighBottom)->IsNoClick());

    std::vector<CItemObject*> hands;
    Arrive(*mannequin, hands);
    EXPECT_EQ(Ids(hands), std::vector<int>{kHighBottom});
}

TEST_F(MannequinTest, AClickOrAWornGarmentsMessageSendsThePlayer) {
    // A body click is taken, shows the checkmark and sends the player with walk message 6.
    EXPECT_TRUE(mannequin->OnMouseUp(kBody));
    EXPECT_TRUE(mannequin->IsCheckmarkShown());
    // The clicked message of a worn garment and message 201 each send one more walk with the
    // mannequin as the target.
    mannequin->OnMessage(CItemObject::kClickedMessage, nullptr, 0, 0, 0);
    mannequin->OnMessage(201, nullptr, 0, 0, 0);
    const std::vector<std::pair<int, Velox::CObject*>> sent{{6, mannequin}, {6, mannequin}};
    EXPECT_EQ(Walks(), sent);
    EXPECT_TRUE(mannequin->OnMouseDown(kBody)) << "the mannequin takes the press";
}

TEST_F(MannequinTest, CustomersDrawWornGarmentsFromTheFloorsGenerator) {
    // On a bare mannequin every one of the ten draws misses, so all ten words are used and nothing
    // is drawn.
    EXPECT_EQ(mannequin->GetRandomItem(), nullptr) << "bare";
    EXPECT_EQ(drawsTaken, 10);

    std::map<int, CItemObject*> worn = Dress({kTop, kBottom});
    drawsTaken = 0;
    // Each word picks a slot, and a draw that picks an empty slot misses. Words 2 and 5 both land
    // on the empty slot 2; word 1 lands on the bottom.
    words = {2, 5, 1};
    EXPECT_EQ(mannequin->GetRandomItem(), worn.at(kBottom)) << "slot 2 and slot 2 miss, slot 1 hits";
    EXPECT_EQ(drawsTaken, 3);

    drawsTaken = 0;
    // Ten words on the empty slot 2 use up the draws. The first worn garment, the top, is then
    // returned and the eleventh word stays unread.
    words = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    EXPECT_EQ(mannequin->GetRandomItem(), worn.at(kTop)) << "ten misses give the first worn";
    EXPECT_EQ(drawsTaken, 10);
    EXPECT_EQ(words.size(), 1u);
}

TEST_F(MannequinTest, HoldsItemComparesItemTintAndDoodad) {
    Dress({kTop});
    // A garment with the same id, tint and doodad matches; another tint, another id or null does
    // not.
    EXPECT_TRUE(mannequin->HoldsItem(Garment(kTop)));
    EXPECT_FALSE(mannequin->HoldsItem(Garment(kTop, 3))) << "another tint";
    EXPECT_FALSE(mannequin->HoldsItem(Garment(kBottom)));
    EXPECT_FALSE(mannequin->HoldsItem(nullptr));
}

}  // namespace

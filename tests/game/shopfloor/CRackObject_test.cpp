// The rack: its definition chosen by owned upgrades, hanging, taking down and exchanging garments,
// the clicked hanger, a new definition that keeps what hangs, and the click that passes on.
#include <gtest/gtest.h>

#include "game/shopfloor/CRackObject.h"
#include "tests/game/shopfloor/FloorTestSupport.h"
#include "tests/game/shopfloor/GarmentStationTestSupport.h"

namespace {

// The rack stands at (300, 200), 100 x 80: its top-left corner is (250, 160).
const TVec2 kRackAt(300, 200);
// Inside the rack's rectangle, which runs 250 to 350 across and 160 to 240 down. It sits at (90,
// 70) from the corner, away from rack 10's hanger points (260, 180) and (290, 180), so the tests
// use it as the click that picks no hanger.
const TPoint kBody{340, 230};

// Upgrades and racks share one list. Rack 13, reached from 10 with both small upgrades owned, is
// the one with four hangers. Only rack 10 carries positions, so the dock and checkmark
// expectations come from it. Racks 11, 13 and 20 differ in hanger count and hanger points for the
// redefinition test.
constexpr const char* kRacks = R"(<racks>
    <upgrade key="rack_plus_one" param="1"/>
    <rack id="10"><art asset="stations/rack"/><positions player_dock="50,90" check="50,0"/>
      <hanger pos="10,20"/><hanger pos="40,20"/><sound name="ignored"/></rack>
    <upgrade key="rack_plus_two" param="2"/>
    <upgrade key="rack_huge" param="2147483647"/>
    <rack id="11"><art asset="stations/rack"/><hanger pos="10,20"/><hanger pos="30,20"/><hanger pos="50,20"/></rack>
    <rack id="13"><art asset="stations/rack"/>
      <hanger pos="10,30"/><hanger pos="30,30"/><hanger pos="50,30"/><hanger pos="70,30"/></rack>
    <rack id="20"><art asset="stations/rack"/><hanger pos="15,25"/></rack>
  </racks>)";

// Every test starts with rack 10 at kRackAt on layer 32. The picture and racks.xml are published
// first because Init reads both.
class RackTest : public GarmentStationTest {
protected:
    void SetUp() override {
        GarmentStationTest::SetUp();
        PublishPicture("stations/rack.png", 100, 80);
        Publish("data/racks.xml", kRacks);
        rack = MakeRack(10);
    }
    // Add puts the rack on the floor before Init reads its definition. The layer is set
    // afterwards, and hung garments are expected one layer above it, at 33.
    CRackObject* MakeRack(int id) {
        auto* made = Add(new CRackObject());
        made->Init(id, kRackAt);
        made->SetLayer(32);
        return made;
    }
    // Hangs the garment through an arrival on the rack's body.
    void HangOnBody(CItemObject* garment) {
        // The body click leaves no hanger chosen, so the arrival hangs the garment on the first
        // free hanger.
        rack->OnMouseUp(kBody);
        std::vector<CItemObject*> hands{garment};
        Arrive(*rack, hands);
        // A full rack leaves the garment in hand, so calling this on a full rack stops the test
        // here.
        ASSERT_TRUE(hands.empty());
    }
    // The hanger must hold a garment, or the index reads a null item. The point returned is where
    // On places that garment, so a click there chooses that hanger.
    TPoint OnHanger(int index) const {
        return On(*rack->GetHangers()[static_cast<size_t>(index)].item);
    }

    CRackObject* rack = nullptr;
};

// The dock (300, 250) is the corner (250, 160) plus player_dock (50, 90). The check offset (0,
// -40) is check (50, 0) less half the picture, (50, 40).
TEST_F(RackTest, TheDefinitionGivesThePictureDockCheckmarkAndHangers) {
    EXPECT_EQ(rack->size, TVec2(100, 80));
    EXPECT_EQ(rack->GetPlayerDockPoint(), TVec2(300, 250));
    EXPECT_EQ(rack->GetCheckOffset(), TVec2(0, -40));
    ASSERT_EQ(rack->GetHangers().size(), 2u);
    EXPECT_EQ(rack->GetHangers()[1].point, TVec2(40, 20));
    EXPECT_EQ(rack->GetHangers()[1].item, nullptr);
    EXPECT_EQ(rack->GetWalkMessageId(), 7);
    EXPECT_EQ(rack->flags, 0x55u);
}

TEST_F(RackTest, OwnedUpgradesSwapTheRackAndHugeParamsNameNone) {
    FloorSettings settings;
    settings.Own("rack_plus_one");
    settings.Own("rack_plus_two");
    EXPECT_EQ(MakeRack(10)->GetHangers().size(), 4u) << "10 + 1 + 2 = 13";

    // With rack_huge also owned the sum names no rack. The rack is left with no hangers and no
    // sprite, and a log line reports it.
    settings.Own("rack_huge");
    CRackObject* none = MakeRack(10);
    EXPECT_TRUE(none->GetHangers().empty());
    EXPECT_EQ(none->sprite, nullptr);
    EXPECT_NE(log->Text().find("names no rack"), std::string::npos);
}

TEST_F(RackTest, AHungGarmentBelongsToTheRackAboveIt) {
    CItemObject* garment = Garment(kTop);
    HangOnBody(garment);
    EXPECT_EQ(rack->GetHangers()[0].item, garment);
    EXPECT_EQ(garment->GetOwner(), rack);
    EXPECT_TRUE(garment->IsNoClick());
    // (260, 180) is the corner (250, 160) plus hanger 0's (10, 20). Layer 33 is the rack's 32 plus
    // one, and hanger 1 stays free.
    EXPECT_EQ(garment->position, TVec2(260, 180)) << "the hanger point from the picture's corner";
    EXPECT_EQ(garment->layer, 33);
    EXPECT_EQ(rack->FirstEmptyHanger(), 1);
}

// Each case builds a fresh floor and rack and hangs a and b as needed. It then clicks, arrives
// with what is held, and compares one string made of both hangers and the hands.
TEST_F(RackTest, ArrivalsHangTakeDownAndExchange) {
    enum Click { kOnBody, kOnFirst, kOnSecond };
    enum Held { kEmpty, kGarment, kHat };
    // What hangs (number of garments), the click, what is held; then hanger 0, hanger 1 and the
    // hands after, as "a" (first hung), "b" (second hung), "h" (held) or "-".
    struct Case {
        int hung;
        Click click;
        Held held;
        const char* after;
        const char* why;
    };
    // For example, the sixth case has a on hanger 0 and b on hanger 1. Clicking a while holding h
    // puts h on hanger 0 and hands a back, which gives "hb|a".
    const Case cases[] = {
        {0, kOnBody, kEmpty, "--|", "nothing moves; only the visit is counted"},
        {0, kOnBody, kGarment, "h-|", "hung on the first free hanger"},
        {1, kOnBody, kGarment, "ah|", "the next free hanger"},
        {2, kOnBody, kGarment, "ab|h", "a full rack: the garment stays in hand"},
        {2, kOnBody, kEmpty, "ab|", "empty hands on the body take nothing"},
        {2, kOnFirst, kGarment, "hb|a", "exchanged with the clicked garment"},
        {2, kOnSecond, kEmpty, "a-|b", "the clicked garment comes down"},
        {1, kOnFirst, kHat, "a-|h", "what does not hang stays in hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new floor per case keeps hung garments and counters from leaking between cases, and
        // the sniffer is set on the new object list.
        NewFloor();
        JoinFloor();
        floor->objects.SetSniffer(&sniffer);
        sniffer.untargeted.clear();
        rack = MakeRack(10);
        CItemObject* a = Garment(kTop);
        CItemObject* b = Garment(kBottom);
        if (c.hung >= 1) HangOnBody(a);
        if (c.hung >= 2) HangOnBody(b);
        // Cleared again so that events from hanging a and b are not counted against the arrival
        // under test.
        sniffer.untargeted.clear();
        rack->OnMouseUp(c.click == kOnBody ? kBody : OnHanger(c.click == kOnFirst ? 0 : 1));
        // The checkmark shows from the click until the arrival, which must hide it in every case.
        EXPECT_TRUE(rack->IsCheckmarkShown());
        // kOutfit gives a third garment, distinct from a and b. Accessory gives something that
        // cannot hang.
        CItemObject* h = c.held == kGarment ? Garment(kOutfit) : c.held == kHat ? Accessory() : nullptr;
        std::vector<CItemObject*> hands;
        if (h) hands.push_back(h);
        // Read before the arrival, so each case checks that exactly one visit is added, even when
        // nothing moves.
        const int visits = Counter(kMetricsRackVisits);

        Arrive(*rack, hands);
        // "?" marks an item that is none of the three, which would fail the comparison.
        auto name = [&](const CItemObject* item) { return item == a ? "a" : item == b ? "b" : item == h ? "h" : "?"; };
        std::string after;
        for (const RackHanger& hanger : rack->GetHangers()) after += hanger.item ? name(hanger.item) : "-";
        after += "|";
        for (const CItemObject* item : hands) after += name(item);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(Counter(kMetricsRackVisits), visits + 1);
        EXPECT_FALSE(rack->IsCheckmarkShown());
        EXPECT_EQ(sniffer.untargeted, h ? std::vector<int>{700} : std::vector<int>{}) << "the tutorial sees what was brought";
    }
}

// After a click on hanger 0, an empty-handed arrival takes a down and keeps the chosen hanger at
// 0. A second arrival holding a garment finds that hanger empty and hangs the garment there
// without handing anything back.
TEST_F(RackTest, AnExchangeOnAHangerEmptiedSinceTheClickOnlyHangs) {
    CItemObject* a = Garment(kTop);
    HangOnBody(a);
    rack->OnMouseUp(OnHanger(0));
    ASSERT_EQ(rack->GetClickedHanger(), 0);
    // Taken down on an earlier visit; the click stays on the emptied hanger.
    std::vector<CItemObject*> hands;
    Arrive(*rack, hands);
    ASSERT_EQ(hands, std::vector<CItemObject*>{a});
    EXPECT_EQ(rack->GetClickedHanger(), 0);

    CItemObject* held = Garment(kOutfit);
    hands = {held};
    Arrive(*rack, hands);
    EXPECT_EQ(rack->GetHangers()[0].item, held);
    EXPECT_TRUE(hands.empty()) << "no empty hand-over";
}

// Rack 11's three hangers fill in order. Init with another id then keeps each garment on the
// hanger with the same number.
TEST_F(RackTest, ANewDefinitionKeepsTheGarmentsByHangerNumber) {
    rack = MakeRack(11);
    CItemObject* first = Garment(kTop);
    CItemObject* second = Garment(kBottom);
    CItemObject* third = Garment(kOutfit);
    for (CItemObject* garment : {first, second, third}) HangOnBody(garment);

    rack->Init(13, kRackAt);
    ASSERT_EQ(rack->GetHangers().size(), 4u);
    EXPECT_EQ(rack->GetHangers()[0].item, first);
    EXPECT_EQ(rack->GetHangers()[2].item, third);
    // (300, 190) is the corner (250, 160) plus rack 13's third hanger point (50, 30).
    EXPECT_EQ(third->position, TVec2(300, 190)) << "at the new hanger's point";
    EXPECT_EQ(third->layer, 33) << "layer and owner unchanged";
    EXPECT_EQ(rack->GetHangers()[3].item, nullptr);

    // Rack 20 has a single hanger at (15, 25), so first moves to (265, 185). Second and third keep
    // rack 13's points, (280, 190) and (300, 190). Only the trailing empty hanger is dropped.
    rack->Init(20, kRackAt);
    ASSERT_EQ(rack->GetHangers().size(), 3u) << "fewer hangers lose no garment; the empty fourth goes";
    EXPECT_EQ(rack->GetHangers()[0].item, first);
    EXPECT_EQ(first->position, TVec2(265, 185));
    EXPECT_EQ(rack->GetHangers()[1].item, second);
    EXPECT_EQ(second->position, TVec2(280, 190)) << "kept at its old point";
    EXPECT_EQ(rack->GetHangers()[2].item, third);
    EXPECT_EQ(third->position, TVec2(300, 190));
}

TEST_F(RackTest, AClickAlsoReachesWhatLiesBehindTheRack) {
    struct Behind : Velox::CObject {
        bool HitTest(const TPoint&) override { return true; }
        bool OnMouseDown(const TPoint&) override { return ++presses, true; }
        bool OnMouseUp(const TPoint&) override { return ++releases, true; }
        int presses = 0;
        int releases = 0;
    };
    auto* behind = Add(new Behind);
    behind->flags = Velox::CObject::kVisible;
    // Layer 1 puts it under the rack's 32. Update takes the new object in before the mouse calls.
    behind->SetLayer(1);
    floor->objects.Update();

    EXPECT_TRUE(floor->objects.OnMouseDown(kBody));
    EXPECT_TRUE(floor->objects.OnMouseUp(kBody));
    // Both calls return true and still reach the object behind, so the rack stops neither the
    // press nor the release.
    EXPECT_EQ(behind->presses, 1);
    EXPECT_EQ(behind->releases, 1);
    EXPECT_EQ(Walks().size(), 1u) << "the rack sent the player all the same";
}

// The plain garment on hanger 0 is skipped and the styled one on hanger 1 is returned. With
// nothing hung the result is null.
TEST_F(RackTest, CustomersWishForTheFirstStyledGarment) {
    EXPECT_EQ(rack->FirstHungItem(), nullptr);
    HangOnBody(Garment(kPlainGarment));
    EXPECT_EQ(rack->FirstHungItem(), nullptr) << "a plain garment is not wished for";
    CItemObject* styled = Garment(kBottom);
    HangOnBody(styled);
    EXPECT_EQ(rack->FirstHungItem(), styled);
}

}  // namespace

// The recycling bin: the toss on the floor clock with its sound, what is thrown away and what it
// costs, the bin refusing while it still tosses, and deletions during the floor's update.
#include <gtest/gtest.h>

#include "framework/core/FileNames.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "tests/game/shopfloor/GarmentStationTestSupport.h"

namespace {

// The bin stands at (100, 500); its idle frame is 40 x 50, so its top-left corner is (80, 475).
const TVec2 kBinAt(100, 500);

// Two frames: the idle one (40 x 50) and a smaller toss frame (30 x 20), centred on the bin.
std::string BinDescription(const std::string& script) {
    // One 70 x 50 sheet is split into two frames, each with its registration point at its own
    // centre. The script text goes straight into the luascript attribute, so it must hold no
    // double quote.
    return "<sequence><img name=\"bin.png\" w=\"70\" h=\"50\"/><framelist>"
           "<frame x=\"0\" y=\"0\" w=\"40\" h=\"50\" regx=\"20\" regy=\"25\"/>"
           "<frame x=\"40\" y=\"0\" w=\"30\" h=\"20\" regx=\"15\" regy=\"10\"/>"
           "</framelist><script luascript=\"" + script + "\"/></sequence>";
}

class RecyclingBinTest : public GarmentStationTest {
protected:
    void SetUp() override {
        GarmentStationTest::SetUp();
        PublishPicture("stations/bin.png", 70, 50);
        // The toss shows frame 2, then frame 1, 100 ms each, and ends.
        Publish("stations/bin.xml", BinDescription("function DoAnim() delay(100) frames({2, 1}) die() end"));
        // Same frames without die(), for the bin that never becomes idle again.
        Publish("stations/bin_stuck.xml", BinDescription("function DoAnim() delay(100) frames({2, 1}) end"));
    }
    // recycle.xml is rewritten before each bin is made, so the bin reads the art it is given.
    // player_dock (20, 60) and check (20, 0) feed the dock and check tests.
    CRecyclingObject* MakeBin(const char* animation = "stations/bin") {
        Publish("data/recycle.xml", std::string("<recycle_bin><art asset=\"") + animation +
                                        "\"/><positions player_dock=\"20,60\" check=\"20,0\"/></recycle_bin>");
        auto* bin = Add(new CRecyclingObject());
        bin->Init(kBinAt);
        return bin;
    }
    // Updates of the bin with the floor clock running 16 ms after each.
    void StepBin(CRecyclingObject& bin, int updates) {
        // Update comes before Advance, so each update sees the clock 16 ms later than the one
        // before.
        for (int i = 0; i < updates; ++i) {
            bin.Update();
            Advance(16);
        }
    }
    // A linear scan of the floor's list. A thrown item is expected to be gone from it.
    bool IsOnFloor(const Velox::CObject* object) const {
        for (const Velox::CObject* held : floor->objects.GetObjects()) {
            if (held == object) return true;
        }
        return false;
    }
};

TEST_F(RecyclingBinTest, TheBinIsSizedByItsIdleFrame) {
    CRecyclingObject* bin = MakeBin();
    EXPECT_EQ(bin->size, TVec2(40, 50)) << "not the toss frame's 30 x 20";
    // The dock (100, 535) is the corner (80, 475) plus (20, 60). The check offset (0, -25) is (20,
    // 0) less half the idle frame, (20, 25). The point (130, 500) lies past the right edge at 120.
    EXPECT_EQ(bin->GetPlayerDockPoint(), TVec2(100, 535));
    EXPECT_EQ(bin->GetCheckOffset(), TVec2(0, -25));
    EXPECT_EQ(bin->flags, 0x45u);
    EXPECT_TRUE(bin->HitTest(TPoint{100, 500}));
    EXPECT_FALSE(bin->HitTest(TPoint{130, 500}));
}

TEST_F(RecyclingBinTest, AClickSendsThePlayerAndTakesTheMouse) {
    CRecyclingObject* bin = MakeBin();
    EXPECT_TRUE(bin->OnMouseDown(TPoint{100, 500}));
    EXPECT_TRUE(bin->OnMouseUp(TPoint{100, 500}));
    EXPECT_TRUE(bin->IsCheckmarkShown());
    // Both mouse calls are taken, and exactly one walk with message 5 names the bin.
    EXPECT_EQ(Walks(), (std::vector<std::pair<int, Velox::CObject*>>{{5, bin}}));
}

TEST_F(RecyclingBinTest, EmptyHandsTossNothingButStillAnimateAndSound) {
    CRecyclingObject* bin = MakeBin();
    // One update runs before the arrival, as in each test below.
    StepBin(*bin, 1);
    money = 100;
    std::vector<CItemObject*> hands;
    Arrive(*bin, hands);
    StepBin(*bin, 1);
    EXPECT_EQ(bin->GetState(), CRecyclingObject::kRecycling);
    // One update after the arrival shows frame index 1, the small toss frame. The sound plays even
    // though nothing was thrown.
    EXPECT_EQ(bin->GetAnimSprite()->GetCurrentFrame(), 1);
    EXPECT_EQ(sounds.calls, std::vector<std::string>{"play audio/sfx/recycle_bin.ogg"});
    EXPECT_EQ(money, 100);
    EXPECT_TRUE(sniffer.untargeted.empty()) << "nothing was brought";
    EXPECT_EQ(Counter(kMetricsRecyclingVisits), 1);
    EXPECT_TRUE(texts.texts.empty());
}

TEST_F(RecyclingBinTest, ThrownItemsAreDeletedAndCostTheirValueDownToNoMoney) {
    CRecyclingObject* bin = MakeBin();
    StepBin(*bin, 1);
    money = 30;
    // The two garments are worth 70 together, more than the 30 held, so money is clamped. The text
    // starts at the bin's position (100, 500), and the tutorial hears 800.
    std::vector<CItemObject*> hands{Garment(kTop), Garment(kBottom)};
    const int objectsBefore = floor->objects.GetCount();
    Arrive(*bin, hands);
    EXPECT_TRUE(hands.empty());
    EXPECT_EQ(floor->objects.GetCount(), objectsBefore - 2);
    EXPECT_EQ(money, 0) << "never below nothing";
    ASSERT_EQ(texts.texts.size(), 1u);
    const FloatingText& loss = texts.texts[0];
    EXPECT_EQ(Text(loss), "-$70") << "the full value, whatever the money was";
    EXPECT_EQ(loss.x, 100);
    EXPECT_EQ(loss.y, 500);
    EXPECT_EQ(loss.textColor, floating_ink::kLoss);
    EXPECT_EQ(loss.outlineColor, floating_ink::kOutline);
    EXPECT_GT(loss.motion.y, 0.0f) << "drifting down";
    EXPECT_EQ(sniffer.untargeted, std::vector<int>{800});
}

TEST_F(RecyclingBinTest, AWorthlessItemGoesWithoutText) {
    CRecyclingObject* bin = MakeBin();
    StepBin(*bin, 1);
    money = 30;
    // kHighBottom is worth 0. It is still deleted, but no text appears and money is unchanged.
    CItemObject* worthless = Garment(kHighBottom);
    ASSERT_EQ(worthless->GetDesc().value, 0);
    std::vector<CItemObject*> hands{worthless};
    Arrive(*bin, hands);
    EXPECT_FALSE(IsOnFloor(worthless));
    EXPECT_TRUE(texts.texts.empty());
    EXPECT_EQ(money, 30);
}

// The first arrival starts the toss. 48 ms later a second arrival is refused, leaving the item in
// hand and on the floor, yet it still counts as a visit.
TEST_F(RecyclingBinTest, WhileTheTossRunsItemsStayAndAfterItEndsTheBinIsIdleAgain) {
    CRecyclingObject* bin = MakeBin();
    StepBin(*bin, 1);
    std::vector<CItemObject*> hands;
    Arrive(*bin, hands);
    StepBin(*bin, 3);

    CItemObject* kept = Garment(kTop);
    hands = {kept};
    Arrive(*bin, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{kept}) << "the bin is still busy";
    EXPECT_TRUE(IsOnFloor(kept));
    EXPECT_EQ(sniffer.untargeted, std::vector<int>{800}) << "the tutorial sees it all the same";
    EXPECT_EQ(Counter(kMetricsRecyclingVisits), 2);

    // Two frames of 100 ms, then die(): idle on the next update, showing the first frame.
    StepBin(*bin, 12);
    EXPECT_TRUE(bin->GetAnimSprite()->HasNoScript(-1));
    StepBin(*bin, 2);
    EXPECT_EQ(bin->GetState(), CRecyclingObject::kIdle);
    EXPECT_EQ(bin->GetAnimSprite()->GetCurrentFrame(), 0);
    // The item still held from the refused arrival is now taken and deleted.
    Arrive(*bin, hands);
    EXPECT_TRUE(hands.empty());
    EXPECT_FALSE(IsOnFloor(kept));
}

// Without die() the script never ends. So 100 updates, 1600 ms, leave the bin recycling and
// refusing items.
TEST_F(RecyclingBinTest, ATossThatNeverDiesKeepsTheBinBusy) {
    CRecyclingObject* bin = MakeBin("stations/bin_stuck");
    StepBin(*bin, 1);
    std::vector<CItemObject*> hands;
    Arrive(*bin, hands);
    StepBin(*bin, 100);
    EXPECT_EQ(bin->GetState(), CRecyclingObject::kRecycling);
    CItemObject* kept = Garment(kTop);
    hands = {kept};
    Arrive(*bin, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{kept});
}

TEST_F(RecyclingBinTest, ItemsThrownDuringTheFloorsUpdateAreDeletedAfterIt) {
    // Arrives inside its own update, as the player does.
    struct ArrivingStandIn : Velox::CObject {
        void Update() override {
            if (bin) bin->OnPlayerArrived(hands);
            bin = nullptr;
        }
        CPlayerInteractor* bin = nullptr;
        std::vector<CItemObject*> hands;
    };
    CRecyclingObject* bin = MakeBin();
    floor->objects.Update();
    Advance(16);
    auto* standIn = Add(new ArrivingStandIn);
    standIn->flags = Velox::CObject::kUpdated;
    CItemObject* thrown = Garment(kTop);
    // The item is updated after the stand-in within the same walk.
    thrown->flags |= Velox::CObject::kUpdated;
    standIn->bin = bin;
    standIn->hands = {thrown};
    floor->objects.Update();
    EXPECT_FALSE(IsOnFloor(thrown));
    EXPECT_TRUE(standIn->hands.empty());
}

// Uses the shipped assets, where the bin's idle frame is 48 x 60. Updates are counted until the
// script ends, capped at 100, and the total must land between 450 ms and two updates (32 ms) more.
// Two further updates return the bin to idle on frame 0.
TEST_F(RecyclingBinTest, OurBinTossesWithinItsFramesTimeAndEndsFreeingTheBin) {
    IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
    CRecyclingObject* bin = Add(new CRecyclingObject());
    bin->Init(TVec2(60, 545));
    EXPECT_EQ(bin->size, TVec2(48, 60));
    StepBin(*bin, 1);
    std::vector<CItemObject*> hands;
    Arrive(*bin, hands);
    StepBin(*bin, 1);
    ASSERT_FALSE(bin->GetAnimSprite()->HasNoScript(-1)) << "tossing";
    // Five frames of 90 ms.
    int updates = 1;
    while (!bin->GetAnimSprite()->HasNoScript(-1) && updates < 100) {
        StepBin(*bin, 1);
        ++updates;
    }
    EXPECT_GE(updates * 16, 450);
    EXPECT_LE(updates * 16, 450 + 32);
    StepBin(*bin, 2);
    EXPECT_EQ(bin->GetState(), CRecyclingObject::kIdle);
    EXPECT_EQ(bin->GetAnimSprite()->GetCurrentFrame(), 0);
}

}  // namespace

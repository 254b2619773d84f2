// An endless day played to its last star on the game's own content: customers are served from
// every station, the goal is crossed and the day grows, then the queue is left to itself and each
// customer who walks out takes a star, until the last one ends the day.
#include "tests/game/shopfloor/day/DayReplaySupport.h"

namespace {

class EndlessDayReplayTest : public DayReplayTest {
protected:
    void SetUp() override {
        DayReplayTest::SetUp();
        UseShippedContent();
        UseAccessoryEagerCustomers();
        UseShop("shop_endless_day.xml", true);
    }
};

// Any endless mode; the easiest difficulty starts with five stars.
constexpr int kEndlessMode = 1;
constexpr int kEasiest = 0;

// The level sends Bleu, Verde, Rosa, Gala, Rosa, Bleu, ... (blue, green, red, blue, red, blue).
const DayScript kEndlessDay = {
    DragToDock(0, 0),
    DragToDock(0, 1),
    // Verde asks for an accessory at once: the handbag from the stand, then a treat.
    OnDock(DayOrder::kClickAccessory, DayOrder::kAsksForAccessory, 1),
    GiveToCustomer(1),
    ClickNamed("@treats", DayOrder::kTreatsReady),
    GiveToCustomer(1),
    // Bleu's wish waits on the rack before she gets it.
    MakeWish(0),
    ClickNamed("Rack"),
    ClickPlace(DayOrder::kClickHanger, 0),
    GiveToCustomer(0),
    Checkout(0),
    ClickTips(),
    // Verde's wish is made twice: once for the mannequin, once for her.
    MakeWish(1),
    ClickNamed("@mannequin"),
    ServeWish(1),
    Checkout(1),
    ClickTips(),
    // The mannequin's garment comes off into the bin.
    ClickNamed("@mannequin"),
    ClickNamed("RecyclingBin"),
    // Nobody else is served: customers walk out, each taking a star.
};
constexpr int kEndlessDaySteps = 16000;

TEST_F(EndlessDayReplayTest, AnEndlessDayPlaysToItsLastStar) {
    sights = {
        {"an accessory asked for", AccessoryAsked},
        {"a treat taken from the counter", TreatCarried},
        {"a garment on the rack", RackHangs},
        {"a dress on the mannequin", MannequinDressed},
        {"a delivery paid double for what the mannequin wears", MannequinBonus},
        {"the bin's toss", BinTosses},
        {"a walk-out that took a star", [](CPlayState& play) { return play.GetLevel()->GetFloor().stars.size() == 4; }},
        {"the day grown past its first goal", [](CPlayState& play) { return play.GetLevel()->GetGoal() == 160; }},
    };
    const std::vector<std::string> digests = Replay(kEndlessDay, kEndlessDaySteps, 2025, kEndlessMode, kEasiest, 120);
    CheckGolden("endless_day", digests);
    EXPECT_EQ(leftOver, 0u) << "every order of the day was taken";
    ExpectAllSeen();
    ASSERT_FALSE(digests.empty());
    EXPECT_NE(digests.front().find("stars=5"), std::string::npos) << "five stars at the easiest difficulty";
    EXPECT_NE(digests.back().find("ended=1"), std::string::npos);
    EXPECT_NE(digests.back().find("stars=0"), std::string::npos) << "the day ends with its last star";
    ASSERT_TRUE(result.has_value()) << "the results screen got the day's result";
    // The walk-out that takes the last star ends the day before its penalty is charged.
    EXPECT_GE(result->money, MoneyOf(digests.back()));
    EXPECT_EQ(result->difficulty, kEasiest);
}

}  // namespace

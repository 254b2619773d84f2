// A story day played to its end on the game's own content: customers come in the level's
// sequence, are dragged onto the docks, browse, wish, are served from every station, pay, tip and
// leave, or walk out; the day ends into the results screen with its result.
#include "tests/game/shopfloor/day/DayReplaySupport.h"

namespace {

class StoryDayReplayTest : public DayReplayTest {
protected:
    void SetUp() override {
        DayReplayTest::SetUp();
        UseShippedContent();
        UseShop("shop_story_day.xml");
    }
};

const DayScript kStoryDay = {
    DragToDock(0, 0),
    ServeWish(0),
    Checkout(0),
};
constexpr int kStoryDaySteps = 9000;

TEST_F(StoryDayReplayTest, AStoryDayPlaysToItsResult) {
    const std::vector<std::string> digests = Replay(kStoryDay, kStoryDaySteps, 2024, CGameSettings::kStoryMode, 0, 120);
    CheckGolden("story_day", digests);
    ASSERT_TRUE(result.has_value());
}

}  // namespace

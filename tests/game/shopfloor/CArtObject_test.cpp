// The star picture of endless days: placed by its top-left corner, never clicked.
#include <gtest/gtest.h>

#include "game/shopfloor/CArtObject.h"
#include "tests/game/shopfloor/StationTestSupport.h"

namespace {

class StarPictureTest : public StationFloorTest {};

TEST_F(StarPictureTest, TheCornerBecomesTheCentreWithOddSizesHalvedDownAndClicksPassThrough) {
    PublishPicture("ui/star.png", 31, 20);
    auto* star = Add(new CArtObject());
    star->Init("ui/star", TVec2(100, 50));
    // The corner (100, 50) plus half of 31 x 20, halved down to 15 and 10, gives the centre (115,
    // 60).
    EXPECT_EQ(star->position, TVec2(115, 60));
    EXPECT_EQ(star->size, TVec2(31, 20));
    // Only visible and depth-on-add are set, so the picture is drawn but never updated.
    EXPECT_EQ(star->flags, Velox::CObject::kVisible | Velox::CObject::kDepthOnAdd) << "drawn, never updated";
    EXPECT_FALSE(star->HitTest(TPoint{115, 60}));
    EXPECT_FALSE(floor->objects.OnMouseUp(TPoint{115, 60})) << "no object took the click";
    std::vector<CItemObject*> hands;
    // Arriving at the picture does nothing and sends no walk.
    static_cast<CPlayerInteractor*>(star)->OnPlayerArrived(hands);
    EXPECT_TRUE(Walks().empty());
}

}  // namespace

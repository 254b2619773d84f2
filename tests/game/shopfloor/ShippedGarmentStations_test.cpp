// The mannequin and the racks the game ships: their definitions and pictures resolve, and the
// rack's upgrade row swaps in the longer rail.
#include <gtest/gtest.h>

#include "framework/core/FileNames.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CRackObject.h"
#include "tests/game/shopfloor/FloorTestSupport.h"
#include "tests/game/shopfloor/GarmentStationTestSupport.h"

namespace {

class ShippedGarmentStationsTest : public GarmentStationTest {
protected:
    void SetUp() override {
        GarmentStationTest::SetUp();
        // Indexing runs after the base SetUp, so the shipped rack and mannequin definitions can be
        // found by asset name.
        IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
    }
};

TEST_F(ShippedGarmentStationsTest, TheRackAndItsUpgradeAreDefined) {
    FloorSettings settings;
    auto* shipped = Add(new CRackObject());
    shipped->Init(8200, TVec2(110, 290));
    EXPECT_EQ(shipped->size, TVec2(150, 110));
    EXPECT_EQ(shipped->GetHangers().size(), 4u);

    // After upgrade "12.0" is owned, a newly initialised rack with the same id 8200 reads a
    // different definition. Its width grows from 150 to 200, and its hangers grow from 4 to 6.
    settings.Own("12.0");
    auto* upgraded = Add(new CRackObject());
    upgraded->Init(8200, TVec2(110, 290));
    EXPECT_EQ(upgraded->size, TVec2(200, 110));
    EXPECT_EQ(upgraded->GetHangers().size(), 6u);
}

TEST_F(ShippedGarmentStationsTest, TheMannequinIsDefined) {
    auto* shipped = Add(new CMannequinObject());
    shipped->Init(8300, TVec2(110, 440));
    EXPECT_EQ(shipped->size, TVec2(64, 140));
    // Traced: x is 110 + 64 = 174, the form's right edge, and y is 440 + 40 = 480.
    EXPECT_EQ(shipped->GetPlayerDockPoint(), TVec2(174, 480)) << "to the right of the form";
}

}  // namespace

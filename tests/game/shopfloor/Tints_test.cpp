/*
 * Tests for the tint table. LoadTints reads the <tint> elements of data/tints.xml into a table
 * keyed by id. GetTint returns a colour on the file's 0 to 255 scale, and GetTintDrawColor returns
 * it divided by 255. The fixture clears the table before and after each test, since the table
 * outlives the test.
 */
#include "game/shopfloor/Tints.h"

#include <gtest/gtest.h>

#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

class TintsTest : public ::testing::Test {
protected:
    TintsTest() { ClearTints(); }
    ~TintsTest() override { ClearTints(); }

    FloorAssets assets;
};

TEST_F(TintsTest, ColoursKeepTheFileScaleAndDrawDividedBy255) {
    assets.Write("data/tints.xml",
                 "<tints><tint id=\"3\" color=\"255,128,0,255\"/><note id=\"4\" color=\"1,1,1,1\"/></tints>");
    LoadTints();
    EXPECT_EQ(GetTint(3), TColor(255.0f, 128.0f, 0.0f, 255.0f));
    // 255,128,0,255 draws as 1, 128/255, 0, 1.
    EXPECT_EQ(GetTintDrawColor(3), TColor(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(GetTint(4), TColor()) << "only <tint> elements are tints";
}

TEST_F(TintsTest, AnUnknownIdIsTransparentBlackAndEnteredInTheTable) {
    // Looking up an unknown id before any load gives transparent black and adds an entry for it.
    EXPECT_EQ(GetTintDrawColor(99), TColor(0.0f, 0.0f, 0.0f, 0.0f));
    assets.Write("data/tints.xml", "<tints><tint id=\"5\" color=\"10,20,30,40\"/></tints>");
    LoadTints();
    // The entry made by the lookup stays beside those of the file.
    EXPECT_EQ(GetTint(99), TColor());
    EXPECT_EQ(GetTint(5), TColor(10.0f, 20.0f, 30.0f, 40.0f));
}

TEST_F(TintsTest, LoadingAgainKeepsOneEntryPerIdAndALaterTintWins) {
    assets.Write("data/tints.xml",
                 "<tints><tint id=\"1\" color=\"1,2,3,4\"/><tint id=\"1\" color=\"5,6,7,8\"/></tints>");
    LoadTints();
    // Loading twice does not duplicate entries. The second tint with id 1 overwrites the first.
    LoadTints();
    EXPECT_EQ(GetTint(1), TColor(5.0f, 6.0f, 7.0f, 8.0f));
    assets.Write("data/tints.xml", "<other/>");
    LoadTints();
    EXPECT_EQ(GetTint(1), TColor(5.0f, 6.0f, 7.0f, 8.0f)) << "a file without <tints> changes nothing";
    assets.Remove("data/tints.xml");
    LoadTints();
    EXPECT_EQ(GetTint(1), TColor(5.0f, 6.0f, 7.0f, 8.0f)) << "a missing file changes nothing";
}

}  // namespace

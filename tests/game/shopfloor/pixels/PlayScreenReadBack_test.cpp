// What the play screen draws under its floor objects, read back from the OpenGL device: the shop's
// floor picture centred on the screen with the shop's picture over it, and the plants picture
// over both when the player owns the plants upgrade the shop offers.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "game/shopfloor/CArtObject.h"
#include "game/shopfloor/CPlayState.h"
#include "tests/framework/graphics/GlReadBackTest.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kFloor = 0x28A050;
constexpr uint32_t kWall = 0xC83C3C;
constexpr uint32_t kPlants = 0x3C3CDC;
constexpr uint32_t kThing = 0xFADC3C;
constexpr const char* kPlantsKey = "11.0";

std::string FlatPng(int width, int height, uint32_t rgb) {
    const std::array<uint8_t, 4> rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    const std::vector<uint8_t> png = EncodePng(RgbaPng(width, height, [rgba](int, int) { return rgba; }));
    return std::string(png.begin(), png.end());
}

// The shop of the day: its floor (200 x 100), its picture (20 x 20) and, when offered, the plants
// (100 x 40), all centred on the screen.
std::string Shop(bool offersPlants) {
    const std::string plants =
        offersPlants ? std::string("<plants_upgrade key=\"") + kPlantsKey + "\" asset=\"floor/plants\"/>" : "";
    return "<shop><background image=\"floor/wall\" floor=\"floor/plain\">" + plants +
           "</background><level number=\"1\"><goal amount=\"100\" expert=\"150\"/></level></shop>";
}

class PlayScreenReadBackTest : public GlReadBackTest {
protected:
    PlayScreenReadBackTest() : GlReadBackTest(800, 600, kBackground) {}
    void SetUp() override {
        GlReadBackTest::SetUp();
        assets.Write("floor/plain.png", FlatPng(200, 100, kFloor));
        assets.Write("floor/wall.png", FlatPng(20, 20, kWall));
        assets.Write("floor/plants.png", FlatPng(100, 40, kPlants));
        assets.Write("floor/thing.png", FlatPng(10, 10, kThing));
        CPlayState::SetTutorialFactory([] { return std::unique_ptr<CDayTutorial>(); });
    }
    void TearDown() override {
        CPlayState::SetTutorialFactory({});
        GlReadBackTest::TearDown();
    }

    FloorAssets assets;
    FloorSettings settings;
};

TEST_F(PlayScreenReadBackTest, TheFloorIsCentredOnTheScreenUnderTheFloorObjects) {
    assets.Write("data/shop_1.xml", Shop(false));
    CPlayState play;
    auto* thing = new CArtObject();
    thing->Init("floor/thing", TVec2(320, 260));
    play.objects->AddObject(thing);

    Frame([&] { play.Draw(); });
    // The floor covers x 300..499, y 250..349.
    for (const auto& [x, y] : {std::pair{300, 250}, {499, 250}, {300, 349}, {499, 349}, {350, 300}}) {
        EXPECT_EQ(Pixel(x, y), kFloor) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{299, 300}, {500, 300}, {400, 249}, {400, 350}}) {
        EXPECT_EQ(Pixel(x, y), Background()) << x << "," << y;
    }
    EXPECT_EQ(Pixel(400, 300), kWall) << "the shop's picture over the floor";
    EXPECT_EQ(Pixel(325, 265), kThing) << "the object over the floor";
    EXPECT_EQ(Pixel(335, 265), kFloor);
}

TEST_F(PlayScreenReadBackTest, ThePlantsLieOverTheFloorOnlyWhenTheShopOffersThemAndThePlayerOwnsThem) {
    struct Case {
        bool offered;
        bool owned;
        uint32_t expected;
    };
    // Once bought the upgrade stays bought: the cases come in that order.
    for (const Case& c : {Case{true, false, kFloor}, Case{true, true, kPlants}, Case{false, true, kFloor}}) {
        SCOPED_TRACE(testing::Message() << "offered " << c.offered << ", owned " << c.owned);
        assets.Write("data/shop_1.xml", Shop(c.offered));
        if (c.owned) settings.Own(kPlantsKey);
        CPlayState play;
        Frame([&] { play.Draw(); });
        // The plants cover x 350..449, y 280..319, the shop's picture too.
        EXPECT_EQ(Pixel(360, 285), c.expected);
        EXPECT_EQ(Pixel(400, 300), c.expected == kPlants ? kPlants : kWall);
        EXPECT_EQ(Pixel(360, 275), kFloor) << "the floor around the plants";
    }
}

}  // namespace

// What the player's objects draw, read back from the OpenGL device: a garment in its tint over an
// untinted hanger, the player's own star trail, where a button takes the mouse, and a station's
// checkmark and treats.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/Tints.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/GlReadBackTest.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/game/shopfloor/FloorObjectsTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The clear colour as 0xAARRGGBB; Pixel reads back 0xRRGGBB, which is why the checks mask the
// alpha byte away.
constexpr uint32_t kBackground = 0xFF203040;

// A square PNG of side x side pixels, all one RGBA colour, encoded so a PublishedFile can serve it
// as a picture.
std::vector<uint8_t> Flat(int side, std::array<uint8_t, 4> rgba) {
    return EncodePng(RgbaPng(side, side, [rgba](int, int) { return rgba; }));
}

// Each test draws into a 320 x 240 OpenGL target cleared to kBackground. SetUp points the floor
// context at this fixture's object and effect managers, so objects made in a test find them.
// TearDown empties the context, the item catalogue and the tints before the GL base tears down, so
// nothing loaded in one test is seen by the next.
class FloorReadBackTest : public GlReadBackTest {
protected:
    FloorReadBackTest() : GlReadBackTest(kWidth, kHeight, kBackground) {}
    void SetUp() override {
        GlReadBackTest::SetUp();
        // Reset before the pointers are set, so no field of an earlier context survives into this
        // test.
        ResetFloorContext();
        GetFloorContext().objects = &objects;
        GetFloorContext().effects = &effects;
    }
    void TearDown() override {
        ResetFloorContext();
        ClearItemCatalogue();
        ClearTints();
        GlReadBackTest::TearDown();
    }

    // Holds the data files the tests write, such as data/tints.xml; each PublishedFile below
    // serves its picture under its path.
    FloorAssets assets;
    // The dress is white so the tint alone decides its drawn colour; the hanger is white too but
    // is drawn untinted.
    PublishedFile white{"items/dress.png", Flat(16, {255, 255, 255, 255})};
    PublishedFile hanger{"items/hanger.png", Flat(8, {255, 255, 255, 255})};
    PublishedFile star{"particles/star_mk3.png", Flat(8, {250, 220, 60, 255})};
    PublishedFile button{"b/idle.png", Flat(20, {200, 200, 200, 255})};
    PublishedFile background{"b/bg.png", Flat(40, {90, 90, 90, 255})};
    // Its function always returns 0, as does the player's below, so every run draws the same.
    Velox::CEffectManager effects{[] { return 0u; }};
    Velox::CObjectManager objects;
};

TEST_F(FloorReadBackTest, AGarmentIsDrawnInItsTintAndItsHangerIsNot) {
    assets.Write("data/tints.xml", "<tints><tint id=\"1\" color=\"255,128,0,255\"/></tints>");
    assets.Write("data/items.xml", "<items><item id=\"3\" asset=\"items/dress\" on_hanger_point=\"0,20\"/></items>");
    LoadTints();
    LevelItemLists lists;
    lists.baseIds = {3};
    ASSERT_TRUE(LoadItemCatalogue(lists));
    auto* garment = new CItemObject();
    objects.AddObject(garment);
    // Item 3 at (100, 100) in tint 1, which is 255,128,0, so white is drawn as 0xFF8000.
    garment->InitGarment(nullptr, 3, TVec2(100, 100), 1);
    Frame([&] { objects.Draw(); });
    EXPECT_EQ(Pixel(100, 120), 0xFF8000u) << "white drawn in the tint";
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu) << "the hanger keeps its colours";
    // The 8 px hanger sits at (100, 100) and the 16 px dress 20 px lower at its on_hanger_point,
    // so (100, 110) falls in the gap between them.
    EXPECT_EQ(Pixel(100, 110), kBackground & 0xFFFFFF);
}

TEST_F(FloorReadBackTest, ThePlayerDrawsItsTrailThatTheEffectsLeaveHidden) {
    GetFloorContext().random = [] { return 0u; };
    auto* player = new CPlayer([] { return 0u; });
    objects.AddObject(player);
    player->Init(TVec2(50, 50), 3, 0);
    auto* rack = new StubStation(7, TVec2(250, 50));
    objects.AddObject(rack);
    // After this message naming the stub station and two updates, the trail must hold exactly one
    // effect.
    player->OnMessage(7, rack, 0, 0, 0);
    objects.Update();
    objects.Update();
    ASSERT_EQ(player->GetTrail().size(), 1u);
    Velox::CEffect* star = effects.Find(player->GetTrail().front());
    ASSERT_NE(star, nullptr);
    // The star is moved into open background with full alpha, unit scale and no rotation, so its 8
    // px picture covers (200, 150) in its own colour, 250,220,60.
    star->x = 200.0f;
    star->y = 150.0f;
    star->alpha = 255.0f;
    star->scale = 1.0f;
    star->angle = 0.0f;

    Frame([&] { effects.Draw(); });
    EXPECT_EQ(Pixel(200, 150), kBackground & 0xFFFFFF) << "the effects leave it to the player";
    Frame([&] { objects.Draw(); });
    EXPECT_EQ(Pixel(200, 150), 0xFADC3Cu);
}

TEST_F(FloorReadBackTest, AButtonTakesTheMouseOnlyOverItsStatePictureAfterItsFirstUpdate) {
    assets.Write("data/buttons.xml",
                 "<buttons><button id=\"1\"><art bg=\"b/bg\" idle=\"b/idle\" over=\"b/idle\" down=\"b/idle\"/>"
                 "<action type=\"1\" value=\"3\"/></button></buttons>");
    auto* button = new CButtonObject();
    objects.AddObject(button);
    button->Init(nullptr, TVec2(100, 100), 1, -1);
    // The size comes from the 40 px background picture, not from the 20 px state pictures.
    EXPECT_EQ(button->size, TVec2(40, 40));
    EXPECT_FALSE(button->HitTest(TPoint{100, 100})) << "no state before the first update";
    objects.Update();
    EXPECT_TRUE(button->HitTest(TPoint{100, 100}));
    // The 20 px idle picture around (100, 100) spans 90..109, so (108, 92) is on it. (115, 100) is
    // past it but still on the 40 px background.
    EXPECT_TRUE(button->HitTest(TPoint{108, 92}));
    EXPECT_FALSE(button->HitTest(TPoint{115, 100})) << "on the background, off the state picture";
    Frame([&] { objects.Draw(); });
    EXPECT_EQ(Pixel(100, 100), 0xC8C8C8u);
    EXPECT_EQ(Pixel(115, 100), 0x5A5A5Au);
}

// A treat counter whose countdown ends at once: its checkmark while the player is on the way, then
// its treats at their places.
TEST_F(FloorReadBackTest, AStationShowsItsCheckmarkUntilTheArrivalAndItsTreatsAtTheirPlaces) {
    PublishedFile counterPicture{"c/counter.png", Flat(60, {40, 160, 80, 255})};
    PublishedFile treatPicture{"c/treat.png", Flat(8, {230, 60, 60, 255})};
    PublishedFile checkPicture{"ui/checkmark.png", Flat(6, {250, 250, 250, 255})};
    PublishedFile timerPicture{"treats/timer.png", Flat(4, {0, 0, 255, 255})};
    // The countdown sequence: one blue 4 x 4 frame and a Timer script that calls die().
    const std::string timerText = "<sequence><img name=\"timer.png\" w=\"4\" h=\"4\"/><framelist><frame x=\"0\" "
                            "y=\"0\" w=\"4\" h=\"4\"/></framelist><script luascript=\"function Timer(n) "
                            "die() end\"/></sequence>";
    PublishedFile timer{"treats/timer.xml", std::vector<uint8_t>(timerText.begin(), timerText.end())};
    assets.Write("data/treats.xml", "<treats><treat><art counter=\"c/counter\" output=\"c/treat\"/>"
                                    "<positions check=\"30,5\"/><output pos=\"10,40\"/><output pos=\"30,40\"/>"
                                    "<output pos=\"50,40\"/></treat></treats>");
    auto* counter = new CTreatObject();
    // Init reads data/treats.xml and is checked before the counter joins the floor.
    ASSERT_TRUE(counter->Init(TVec2(160, 120), 0));
    objects.AddObject(counter);
    const uint32_t green = 0x28A050u;
    const uint32_t red = 0xE63C3Cu;

    counter->OnMouseUp(TPoint{160, 120});
    Frame([&] { objects.Draw(); });
    // The 60 px counter centred on (160, 120) has its corner at (130, 90), so the check offset
    // (30, 5) puts the 6 px checkmark over (160, 95).
    EXPECT_EQ(Pixel(160, 95), 0xFAFAFAu) << "the checkmark at its offset";
    std::vector<CItemObject*> hands;
    // The arrival is called through the CPlayerInteractor base with empty hands, so nothing is
    // carried in.
    static_cast<CPlayerInteractor*>(counter)->OnPlayerArrived(hands);
    Frame([&] { objects.Draw(); });
    EXPECT_EQ(Pixel(160, 95), green) << "gone on arrival";

    // At most four updates. A countdown that never ends fails the ASSERT below rather than
    // looping.
    for (int i = 0; i < 4 && counter->currentState != CTreatObject::kReadyToServe; ++i) objects.Update();
    ASSERT_EQ(counter->currentState, CTreatObject::kReadyToServe);
    Frame([&] { objects.Draw(); });
    // Outputs (10,40), (30,40) and (50,40) from the corner (130, 90) put treats at x 140, 160 and
    // 180 on row 130; x 150 lies between two 8 px treats.
    for (int x : {140, 160, 180}) EXPECT_EQ(Pixel(x, 130), red) << x;
    EXPECT_EQ(Pixel(150, 130), green);
    EXPECT_EQ(Pixel(160, 105), green) << "no countdown once ready";
}

// The garment stations: white garments tinted red, green and blue over grey furniture.
constexpr const char* kGarmentTints =
    "<tints><tint id=\"1\" color=\"255,0,0,255\"/><tint id=\"2\" color=\"0,255,0,255\"/>"
    "<tint id=\"3\" color=\"0,0,255,255\"/></tints>";

TEST_F(FloorReadBackTest, AMannequinShowsSlotZeroOverSlotOneOverSlotTwo) {
    PublishedFile form{"stations/form.png", Flat(40, {128, 128, 128, 255})};
    assets.Write("data/tints.xml", kGarmentTints);
    assets.Write("data/mannequins.xml", "<mannequins><mannequin id=\"1\"><art asset=\"stations/form\"/></mannequin></mannequins>");
    assets.Write("data/items.xml",
                 "<items><item id=\"3\" asset=\"items/dress\"/>"
                 "<item id=\"100\" asset_root=\"items\" asset=\"dress\" mannequin_point=\"20,20\" mannequin_type=\"0\"/>"
                 "<item id=\"101\" asset_root=\"items\" asset=\"dress\" mannequin_point=\"20,20\" mannequin_type=\"1\"/>"
                 "<item id=\"102\" asset_root=\"items\" asset=\"dress\" mannequin_point=\"20,20\" mannequin_type=\"2\"/></items>");
    LoadTints();
    LevelItemLists lists;
    lists.baseIds = {3};
    lists.itemIds = {100, 101, 102};
    ASSERT_TRUE(LoadItemCatalogue(lists));
    auto* mannequin = new CMannequinObject();
    mannequin->Init(1, TVec2(100, 100));
    objects.AddObject(mannequin);
    // Put on in the order blue outfit (slot 2), green bottom (slot 1), red top (slot 0), all at one
    // point: the order of drawing is the slots', not the order of dressing.
    for (int slot = 2; slot >= 0; --slot) {
        auto* garment = new CItemObject();
        objects.AddObject(garment);
        // Tint slot + 1 ties the colour to the slot: slot 0 red, slot 1 green, slot 2 blue.
        // InitStyled then makes it item 100 + slot, whose mannequin_type is that slot.
        garment->InitGarment(nullptr, 3, TVec2(), slot + 1);
        garment->InitStyled(nullptr, 100 + slot, TVec2());
        mannequin->PlaceItem(garment);
    }
    // Front to back. Each round the top garment shows at the form's point (80,80)+(20,20) = (100,
    // 100), then comes off, uncovering the next.
    const uint32_t expected[] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    for (uint32_t colour : expected) {
        objects.Update();
        Frame([&] { objects.Draw(); });
        EXPECT_EQ(Pixel(100, 100), colour);
        // (85, 115) is on the 40 px form but outside the 16 px garment around (100, 100).
        EXPECT_EQ(Pixel(85, 115), 0x808080u) << "the form around the garments";
        // The front garment comes off.
        std::vector<CItemObject*> hands;
        // With empty hands the arrival gives back exactly one garment, the front one. It is taken
        // off the floor so the next round draws the one behind it.
        static_cast<CPlayerInteractor*>(mannequin)->OnPlayerArrived(hands);
        ASSERT_EQ(hands.size(), 1u);
        objects.RemoveObject(hands[0]);
    }
}

TEST_F(FloorReadBackTest, HungGarmentsHangAtTheirHangerPoints) {
    PublishedFile rail{"stations/rail.png", Flat(100, {128, 128, 128, 255})};
    assets.Write("data/tints.xml", kGarmentTints);
    assets.Write("data/racks.xml", "<racks><rack id=\"1\"><art asset=\"stations/rail\"/>"
                                   "<hanger pos=\"20,30\"/><hanger pos=\"60,30\"/></rack></racks>");
    assets.Write("data/items.xml", "<items><item id=\"3\" asset=\"items/dress\" on_hanger_point=\"0,20\"/></items>");
    LoadTints();
    LevelItemLists lists;
    lists.baseIds = {3};
    ASSERT_TRUE(LoadItemCatalogue(lists));
    auto* rack = new CRackObject();
    rack->Init(1, TVec2(160, 120));
    objects.AddObject(rack);
    rack->SetLayer(32);
    for (int tint : {1, 2}) {
        auto* garment = new CItemObject();
        objects.AddObject(garment);
        garment->InitGarment(nullptr, 3, TVec2(), tint);
        // Each arrival brings one garment in the hands, and the rack hangs it on its next hanger:
        // tint 1 on the first, tint 2 on the second, as the pixels below check.
        std::vector<CItemObject*> hands{garment};
        static_cast<CPlayerInteractor*>(rack)->OnPlayerArrived(hands);
    }
    objects.Update();
    Frame([&] { objects.Draw(); });
    // The rail's corner is (110, 70): hangers at (130, 100) and (170, 100), garments 20 below.
    EXPECT_EQ(Pixel(130, 100), 0xFFFFFFu) << "the first hanger";
    EXPECT_EQ(Pixel(130, 120), 0xFF0000u);
    EXPECT_EQ(Pixel(170, 120), 0x00FF00u);
    EXPECT_EQ(Pixel(150, 120), 0x808080u) << "the rail between them";
}

}  // namespace

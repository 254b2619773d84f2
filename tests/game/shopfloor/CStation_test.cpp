// What every station shares: finding its definition, the dock and checkmark points, the
// checkmark while the player is on the way, the walk message and the hand cursor.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCursorManager.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CStation.h"
#include "game/shopfloor/FloorSprites.h"
#include "tests/game/shopfloor/StationTestSupport.h"

namespace {

// Holds the file path, the collection element and the definition element. The loader cases below
// show that a wrong root and a missing file both fail.
constexpr StationFile kSampleFile{"data/sample_stations.xml", "samples", "sample"};

// A station of the shared shape alone: a picture, a dock, a checkmark.
class SampleStation : public CStation {
public:
    // kRackWalk is the walk message its clicks post. The pointer kind decides whether the cursor
    // changes.
    explicit SampleStation(Pointer pointer = Pointer::kDefault) : CStation(kRackWalk, pointer) {}

    bool Init(int id, TVec2 pos) {
        // The position is set first because the sprite is created at it, and the dock and
        // checkmark are read against its corner.
        position = pos;
        const bool loaded = LoadStationDefinition(kSampleFile, id, [this](TXmlNode& definition) {
            const TXmlNode* art = definition.FindChild("art");
            sprite = CreateSprite(art ? art->GetAttribute("asset") : TString(), position.x, position.y);
            SetSizeFromSprite();
            ReadDockPoint(definition.FindChild("positions"));
            ReadCheckmark(definition.FindChild("positions"));
            // Returning true makes the load's result depend only on finding the definition.
            return true;
        });
        // The flags are set even when no definition was found, so a lost station is still updated
        // and drawn.
        flags = kUpdated | kVisible | kDepthOnAdd;
        return loaded;
    }
    void Arrive(std::vector<CItemObject*>& hands) override {
        // Records the call and how many items were held, for the arrival tests.
        ++arrivals;
        heldOnArrival = hands.size();
    }

    int arrivals = 0;
    size_t heldOnArrival = 0;
};

class StationCommonTest : public StationFloorTest {
protected:
    void SetUp() override {
        StationFloorTest::SetUp();
        // The odd 31 x 21 picture tests halving down, and 40 x 20 halves exactly.
        PublishPicture("stations/odd.png", 31, 21);
        PublishPicture("stations/even.png", 40, 20);
    }
};

TEST_F(StationCommonTest, TheLoaderFindsTheFirstDefinitionWithTheId) {
    Publish("data/no_collection.xml", "<other><sample id=\"1\"/></other>");
    Publish("data/samples.xml", "<samples><other id=\"4\" tag=\"other\"/><sample tag=\"no id\"/>"
                                "<sample id=\"4\" tag=\"first\"/><sample id=\"4\" tag=\"second\"/></samples>");
    struct Case {
        const char* path;
        int id;
        bool found;
        const char* tag;
    };
    // The cases are a missing file, a root other than samples, and an id no sample has. They also
    // cover id 0 matching the sample without an id and the first of two samples with id 4. The
    // other element with id 4 is skipped because of its name.
    const Case cases[] = {
        {"data/missing.xml", 4, false, ""},
        {"data/no_collection.xml", 1, false, ""},
        {"data/samples.xml", 9, false, ""},
        {"data/samples.xml", 0, true, "no id"},
        {"data/samples.xml", 4, true, "first"},
    };
    for (const Case& c : cases) {
        std::string tag;
        const bool found = CStation::LoadStationDefinition({c.path, "samples", "sample"}, c.id, [&](TXmlNode& node) {
            tag = node.GetAttribute("tag").CStr();
            return true;
        });
        EXPECT_EQ(found, c.found) << c.path << " id " << c.id;
        EXPECT_EQ(tag, c.tag) << c.path << " id " << c.id;
    }
    // A parser that answers false turns a found definition into a failed load.
    const bool refused = CStation::LoadStationDefinition({"data/samples.xml", "samples", "sample"}, 4,
                                                         [](TXmlNode&) { return false; });
    EXPECT_FALSE(refused) << "the parser's answer is the load's";
}

TEST_F(StationCommonTest, PointsAreReadFromThePicturesTopLeftCornerWithOddSizesHalvedDown) {
    Publish("data/sample_stations.xml",
            "<samples><sample id=\"1\"><art asset=\"stations/odd\"/>"
            "<positions player_dock=\"10,30\" check=\"20,5\"/></sample>"
            "<sample id=\"2\"><art asset=\"stations/even\"/></sample></samples>");
    auto* placed = Add(new SampleStation());
    ASSERT_TRUE(placed->Init(1, TVec2(100, 50)));
    EXPECT_EQ(placed->size, TVec2(31, 21));
    // 31 x 21 halves to 15 x 10.
    EXPECT_EQ(placed->GetPlayerDockPoint(), TVec2(95, 70));
    EXPECT_EQ(placed->GetCheckOffset(), TVec2(5, -5));
    ASSERT_NE(placed->GetCheckSprite(), nullptr);
    // The checkmark sprite is translated by the same offset.
    EXPECT_EQ(GetSpriteTranslation(*placed->GetCheckSprite()), TVec2(5, -5));

    auto* bare = Add(new SampleStation());
    ASSERT_TRUE(bare->Init(2, TVec2(100, 50)));
    // The even picture puts the corner at (80, 40). With no check point the offset is minus the
    // halves, (-20, -10).
    EXPECT_EQ(bare->GetPlayerDockPoint(), TVec2(80, 40)) << "no positions: the top-left corner";
    EXPECT_EQ(bare->GetCheckOffset(), TVec2(-20, -10));
}

TEST_F(StationCommonTest, AClickShowsTheCheckmarkAndSendsThePlayerEachTimeUntilTheArrival) {
    Publish("data/sample_stations.xml", "<samples><sample id=\"1\"><art asset=\"stations/even\"/></sample></samples>");
    auto* station = Add(new SampleStation());
    station->Init(1, TVec2(200, 200));
    EXPECT_FALSE(station->IsCheckmarkShown());

    // The click returns true and shows the checkmark. A second click posts another walk.
    EXPECT_TRUE(station->OnMouseUp(TPoint{200, 200}));
    EXPECT_TRUE(station->IsCheckmarkShown());
    EXPECT_TRUE(station->OnMouseUp(TPoint{200, 200}));
    const std::vector<std::pair<int, Velox::CObject*>> sent{{CStation::kRackWalk, station},
                                                              {CStation::kRackWalk, station}};
    EXPECT_EQ(Walks(), sent) << "each click posts again; the player queues one walk";
    EXPECT_EQ(station->sprite->GetChildren().size(), 1u) << "one checkmark however often it is clicked";

    CItemObject* item = Add(new CItemObject());
    std::vector<CItemObject*> hands{item};
    // The arrival goes through the CPlayerInteractor base, which hides the checkmark and passes
    // the hands to Arrive.
    static_cast<CPlayerInteractor*>(station)->OnPlayerArrived(hands);
    EXPECT_FALSE(station->IsCheckmarkShown());
    EXPECT_EQ(station->arrivals, 1);
    EXPECT_EQ(station->heldOnArrival, 1u);
}

TEST_F(StationCommonTest, OnlyHandStationsChangeTheCursor) {
    Publish("data/sample_stations.xml", "<samples><sample id=\"1\"><art asset=\"stations/even\"/></sample></samples>");
    auto* hand = Add(new SampleStation(CStation::Pointer::kHand));
    hand->Init(1, TVec2(100, 100));
    auto* plain = Add(new SampleStation());
    plain->Init(1, TVec2(300, 100));
    const TPoint point{100, 100};

    // Starting from kHandClosed shows that each later cursor change comes from the station.
    cursors->SetCursor(CCursorManager::kHandClosed);
    // Entering shows the open hand and sets mouseOver. A press shows the pressed hand and is
    // taken, a release goes back to the open hand, and leaving restores the arrow.
    hand->OnMouseEnter(point);
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClickUp);
    EXPECT_TRUE(hand->mouseOver);
    EXPECT_TRUE(hand->OnMouseDown(point));
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClickDown);
    hand->OnMouseUp(point);
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClickUp);
    hand->OnMouseLeave();
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kArrow);
    EXPECT_FALSE(hand->mouseOver);

    // The plain station leaves the cursor and mouseOver alone and lets the press pass.
    cursors->SetCursor(CCursorManager::kHandClosed);
    plain->OnMouseEnter(point);
    EXPECT_FALSE(plain->mouseOver) << "machines and the treat counter keep the plain object's hover";
    EXPECT_FALSE(plain->OnMouseDown(point)) << "the press goes on to the object behind";
    plain->OnMouseUp(point);
    plain->OnMouseLeave();
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClosed);
}

TEST_F(StationCommonTest, AStationWithoutDefinitionStillSendsThePlayerAndShowsNothing) {
    auto* lost = Add(new SampleStation());
    // There is no data/sample_stations.xml, so Init fails and the size stays zero, so hit tests
    // miss. Yet a click still returns true and posts a walk, no checkmark shows, and an arrival
    // still reaches Arrive.
    EXPECT_FALSE(lost->Init(1, TVec2(100, 100)));
    EXPECT_EQ(lost->size, TVec2(0, 0));
    EXPECT_FALSE(lost->HitTest(TPoint{100, 100}));
    EXPECT_TRUE(lost->OnMouseUp(TPoint{100, 100}));
    EXPECT_FALSE(lost->IsCheckmarkShown());
    std::vector<CItemObject*> hands;
    static_cast<CPlayerInteractor*>(lost)->OnPlayerArrived(hands);
    EXPECT_EQ(Walks().size(), 1u);
    EXPECT_EQ(lost->arrivals, 1);
    EXPECT_NE(log->Text().find("sample_stations.xml is missing"), std::string::npos);
}

}  // namespace

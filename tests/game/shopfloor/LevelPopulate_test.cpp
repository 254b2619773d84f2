/*
 * Checks how CLevel::Populate turns a loaded day into requests to its builder. It checks the order
 * of those requests, that stations the shop omits are skipped, and the endless popup and row of
 * stars chosen by difficulty. It also checks that a level with no builder stays data alone. Each
 * test writes the shop data, makes FloorSettings before the level, then calls Load and Populate in
 * that order. RecordingBuilder names every request in its calls list, and PopupRecorder keeps the
 * floating texts the level shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shopfloor/FloatingText.h"
#include "tests/game/shopfloor/LevelTestSupport.h"

namespace {

// Keeps every text effect sent to the floating-text output and drops sounds, so a test can read
// what popup the level showed and where.
class PopupRecorder : public CFloatingTextOutput {
public:
    // The recorder registers itself on construction and unregisters on destruction, so the global
    // output points at it only while it exists.
    PopupRecorder() { SetFloatingTextOutput(this); }
    ~PopupRecorder() override { SetFloatingTextOutput(nullptr); }
    void PlaySound(const TString&) override {}
    void AddTextEffect(const FloatingText& text) override { texts.push_back(text); }
    std::vector<FloatingText> texts;
};

// Story day 1 of the fixture shop: player, scoreboard and queue come first, then machines in
// definition order, then docks, then the other stations. The mannequin's call carries its id,
// 8300, read from the level's definition. No stars are asked for.
TEST_F(LevelTest, AStoryFloorIsMadeInItsOrder) {
    WriteFixtureShops();
    FloorSettings settings;
    RecordingBuilder builder;
    CLevel level(&builder);
    level.Load(Day(0, 1));
    level.Populate();
    const std::vector<std::string> expected = {
        "player",        "scoreboard",      "queue",       "machine Fabricator", "machine Patternizer",
        "dock Dock1",    "dock Dock2",      "recycling bin", "mannequin 8300",   "rack",
        "accessory stand", "clock",         "treat counter",
    };
    EXPECT_EQ(builder.calls, expected);
    // RecordingBuilder returns a real object for every machine kind except kNone, so every fixture
    // machine must end up holding the object it was given.
    for (const MachineDef& machine : level.GetDefinition().machineDefs) EXPECT_NE(machine.object, nullptr);
}

TEST_F(LevelTest, StationsTheShopLacksAreNotMade) {
    // A shop whose only station is a Lamp machine. The expected calls show that docks, mannequin,
    // rack, stand, clock and treat counter are not asked for.
    assets.Write("data/shop_1.xml",
                 "<shop><treats pos=\"1,1\" time=\"0\"/><level number=\"1\">"
                 "<machine name=\"Lamp\" id=\"1300\" pos=\"1,1\"/></level></shop>");
    FloorSettings settings;
    RecordingBuilder builder;
    CLevel level(&builder);
    level.Load(Day(0, 0));
    level.Populate();
    EXPECT_EQ(builder.calls,
              (std::vector<std::string>{"player", "scoreboard", "queue", "machine Lamp", "recycling bin"}));
    // The builder returned null for the Lamp, since its kind is kNone, and the level keeps that
    // null as the machine's object.
    EXPECT_EQ(level.GetDefinition().machineDefs[0].object, nullptr);
}

TEST_F(LevelTest, AnEndlessFloorShowsItsPopupAndStarsByDifficulty) {
    WriteFixtureShops();
    // Mode 3 makes this an endless floor, so Populate adds the popup and the stars.
    FloorSettings settings(3);
    struct Case {
        int difficulty;
        std::vector<std::string> stars;
    };
    // Difficulty 0 gives five stars, 1 gives four, and 2 or more gives three, so 7 gives the same
    // as 2. Each star sits 30 right of and 5 below the one before, starting at 600,20.
    const Case cases[] = {
        {0, {"star 600,20", "star 630,25", "star 660,30", "star 690,35", "star 720,40"}},
        {1, {"star 600,20", "star 630,25", "star 660,30", "star 690,35"}},
        {2, {"star 600,20", "star 630,25", "star 660,30"}},
        {7, {"star 600,20", "star 630,25", "star 660,30"}},
    };
    for (const Case& c : cases) {
        // A fresh recorder is made for each case and unregistered when it goes out of scope, so
        // each case counts only its own popups.
        PopupRecorder popup;
        RecordingBuilder builder;
        CLevel level(&builder);
        level.Load(Day(0, 0, c.difficulty));
        level.Populate();
        // Stars are the builder's last requests, so the tail of the call list, as long as the
        // expected row, holds exactly them.
        const std::vector<std::string> stars(builder.calls.end() - static_cast<long>(c.stars.size()),
                                             builder.calls.end());
        EXPECT_EQ(stars, c.stars) << "difficulty " << c.difficulty;
        ASSERT_EQ(popup.texts.size(), 1u);
        // Without a string table the label itself is shown.
        EXPECT_STREQ(popup.texts[0].text.CStr(), "endless_popup_shop1");
        EXPECT_EQ(popup.texts[0].x, 400);
        EXPECT_EQ(popup.texts[0].y, 300);
        EXPECT_EQ(popup.texts[0].style.fontSize, 50);
        EXPECT_EQ(popup.texts[0].textColor, floating_ink::kDeepBlue);
    }
}

TEST_F(LevelTest, AFloorWithoutABuilderIsItsDataAlone) {
    WriteFixtureShops();
    FloorSettings settings;
    // The default-constructed level has no builder, yet Load and Populate still run, and every
    // machine's object stays null.
    CLevel level;
    level.Load(Day(0, 1));
    level.Populate();
    for (const MachineDef& machine : level.GetDefinition().machineDefs) EXPECT_EQ(machine.object, nullptr);
}

}  // namespace

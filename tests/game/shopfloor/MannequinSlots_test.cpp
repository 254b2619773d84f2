// Which garments a mannequin can wear together: putting one on as it is, and exchanging a held one
// for a worn one.
#include <gtest/gtest.h>

#include "game/shopfloor/MannequinSlots.h"

namespace {

// The three flags are slots 0, 1 and 2. The tests treat them as top, bottom and a whole outfit.
constexpr MannequinOccupancy kBare{false, false, false};
constexpr MannequinOccupancy kTop{true, false, false};
constexpr MannequinOccupancy kBottom{false, true, false};
constexpr MannequinOccupancy kTopAndBottom{true, true, false};
constexpr MannequinOccupancy kOutfit{false, false, true};

TEST(MannequinSlotsTest, AGarmentGoesOnWhenItsSlotIsFreeAndNoOutfitIsWorn) {
    struct Case {
        MannequinOccupancy occupied;
        int type;
        bool fits;
        const char* why;
    };
    // From this table: a type fits only if it is 0 to 2 and its slot is free. Top and bottom are
    // refused while an outfit is worn, and an outfit needs all three slots free.
    const Case cases[] = {
        {kBare, 0, true, "bare"},
        {kBare, 1, true, "bare"},
        {kBare, 2, true, "an outfit on a bare mannequin"},
        {kTop, 0, false, "slot 0 taken"},
        {kTop, 1, true, "a bottom beside a top"},
        {kTop, 2, false, "an outfit needs a bare mannequin"},
        {kBottom, 0, true, "a top beside a bottom"},
        {kBottom, 1, false, "slot 1 taken"},
        {kBottom, 2, false, "an outfit needs a bare mannequin"},
        {kTopAndBottom, 0, false, "both taken"},
        {kTopAndBottom, 2, false, "both taken"},
        {kOutfit, 0, false, "the outfit takes the whole mannequin"},
        {kOutfit, 1, false, "the outfit takes the whole mannequin"},
        {kOutfit, 2, false, "slot 2 taken"},
        {kBare, -1, false, "a type that names no slot"},
        {kBare, 3, false, "a type that names no slot"},
    };
    // On failure the message prints the three occupancy flags and the reason for the case.
    for (const Case& c : cases) {
        EXPECT_EQ(CanPlaceInSlots(c.occupied, c.type), c.fits)
            << "type " << c.type << " on " << c.occupied[0] << c.occupied[1] << c.occupied[2] << ": " << c.why;
    }
}

TEST(MannequinSlotsTest, AHeldGarmentTakesAWornOnesPlaceWhenItsSlotIsFreeOnceTheWornOneIsOff) {
    struct Case {
        MannequinOccupancy occupied;
        int worn;
        int held;
        bool swaps;
        const char* why;
    };
    // The worn garment is taken off first, then the held one is placed by the same rule. For
    // example, top and bottom with the top swapped for an outfit: the bottom stays, the mannequin
    // is not bare, so the swap fails. Both types must name a slot.
    const Case cases[] = {
        {kTop, 0, 0, true, "same slot"},
        {kBottom, 1, 1, true, "same slot"},
        {kOutfit, 2, 2, true, "same slot"},
        {kOutfit, 2, 0, true, "the outfit comes off, the mannequin is bare"},
        {kOutfit, 2, 1, true, "the outfit comes off, the mannequin is bare"},
        {kTop, 0, 2, true, "the top off, the mannequin is bare"},
        {kTopAndBottom, 0, 2, false, "the bottom stays"},
        {kBottom, 1, 2, true, "the bottom off, the mannequin is bare"},
        {kTopAndBottom, 1, 2, false, "the top stays"},
        {kTop, 0, 1, true, "a bottom in place of the top: slot 1 is free"},
        {kTopAndBottom, 0, 1, false, "slot 1 is taken"},
        {kBottom, 1, 0, true, "a top in place of the bottom: slot 0 is free"},
        {kTopAndBottom, 1, 0, false, "slot 0 is taken"},
        {kTop, 0, 3, false, "a held type that names no slot"},
        {kTop, -1, 0, false, "a worn type that names no slot"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanSwapInSlots(c.occupied, c.worn, c.held), c.swaps)
            << "worn " << c.worn << " held " << c.held << ": " << c.why;
    }
}

TEST(MannequinSlotsTest, OnlyStyledGarmentsAreWorn) {
    // Only ids 100 to 799 inclusive count as mannequin items. -1, 99 and 800 fall outside that
    // range.
    EXPECT_FALSE(IsMannequinItemId(-1)) << "a plain garment";
    EXPECT_FALSE(IsMannequinItemId(99));
    EXPECT_TRUE(IsMannequinItemId(100));
    EXPECT_TRUE(IsMannequinItemId(799));
    EXPECT_FALSE(IsMannequinItemId(800)) << "accessories and treats";
}

}  // namespace

// The rack's definition choice by owned upgrades, and the garments kept when the rack reads a new
// definition.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/TXmlNode.h"
#include "game/shopfloor/RackHangers.h"

namespace {

// Parses the XML text, takes its top-level racks element and asks ChooseRackDefinitionId for an
// id, answering each upgrade key by whether it is in the owned set. The set is taken by value, so
// the lambda's reference stays valid for the whole call.
std::optional<int> Choose(const char* racksXml, int id, std::set<std::string> owned) {
    TXmlNode document;
    document.LoadFromString(racksXml);
    TXmlNode* racks = document.FindChild("racks");
    EXPECT_NE(racks, nullptr);
    return ChooseRackDefinitionId(*racks, id, [&](const TString& key) { return owned.count(key.CStr()) > 0; });
}

TEST(RackHangersTest, OwnedUpgradesAddTheirParamsToTheIdAskedFor) {
    // The rack element sits between the upgrades. The cases below show that the chosen id is the
    // id asked for plus the param of each owned upgrade, wherever that upgrade element appears.
    const char* racks = R"(<racks>
        <upgrade key="rack_a" param="1"/>
        <rack id="10"/>
        <upgrade key="rack_b" param="2"/>
        <upgrade key="rack_neg" param="-4"/>
      </racks>)";
    struct Case {
        std::set<std::string> owned;
        int expected;
    };
    // Traced: owning nothing gives 10; rack_a gives 10+1=11; rack_a and rack_b give 10+1+2=13;
    // rack_b and rack_neg give 10+2-4=8. A key that matches no upgrade adds nothing, so the id
    // stays 10.
    const Case cases[] = {
        {{}, 10},
        {{"rack_a"}, 11},
        {{"rack_a", "rack_b"}, 13},
        {{"rack_b", "rack_neg"}, 8},
        {{"unknown"}, 10},
    };
    for (const Case& c : cases) {
        const std::optional<int> id = Choose(racks, 10, c.owned);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(*id, c.expected) << c.owned.size() << " owned";
    }
}

TEST(RackHangersTest, ASumBeyondTheIntRangeNamesNoRack) {
    const char* huge = R"(<racks>
        <upgrade key="a" param="2147483647"/><upgrade key="b" param="2147483647"/>
        <upgrade key="c" param="-2147483648"/><upgrade key="d" param="-2147483648"/>
      </racks>)";
    // 10 + 2147483647 + 2147483647 exceeds INT_MAX, so no id is returned.
    EXPECT_FALSE(Choose(huge, 10, {"a", "b"}).has_value()) << "would wrap to a small negative id in 32 bits";
    // 0 - 2147483648 - 2147483648 falls below INT_MIN, so no id is returned either.
    EXPECT_FALSE(Choose(huge, 0, {"c", "d"}).has_value());
    EXPECT_EQ(Choose(huge, -10, {"a"}), std::optional<int>(2147483637)) << "within range";
    // 0 + 2147483647 - 2147483648 = -1. Only the final sum has to fit, and a negative id is still
    // returned.
    EXPECT_EQ(Choose(huge, 0, {"a", "c"}), std::optional<int>(-1));
}

TEST(RackHangersTest, GarmentsKeepTheirHangerNumbersOnANewDefinition) {
    // The test only compares these pointers with the results and never dereferences them.
    auto* first = reinterpret_cast<CItemObject*>(0x10);
    auto* third = reinterpret_cast<CItemObject*>(0x30);
    const std::vector<RackHanger> old = {{TVec2(1, 1), first}, {TVec2(2, 2), nullptr}, {TVec2(3, 3), third}};

    // More hangers: the garments move to the new points of their numbers.
    const std::vector<RackHanger> bigger =
        CarryGarmentsOver(old, {{TVec2(10, 0), nullptr}, {TVec2(20, 0), nullptr}, {TVec2(30, 0), nullptr},
                                {TVec2(40, 0), nullptr}});
    ASSERT_EQ(bigger.size(), 4u);
    EXPECT_EQ(bigger[0].item, first);
    EXPECT_EQ(bigger[0].point, TVec2(10, 0));
    EXPECT_EQ(bigger[1].item, nullptr);
    EXPECT_EQ(bigger[2].item, third);
    EXPECT_EQ(bigger[2].point, TVec2(30, 0));
    EXPECT_EQ(bigger[3].item, nullptr);

    // Fewer hangers: the third garment keeps its old hanger after the new ones.
    const std::vector<RackHanger> smaller = CarryGarmentsOver(old, {{TVec2(10, 0), nullptr}});
    // One new hanger: the first garment moves to (10,0). The empty second hanger is dropped, and
    // the third garment is appended with its old point (3,3).
    ASSERT_EQ(smaller.size(), 2u);
    EXPECT_EQ(smaller[0].item, first);
    EXPECT_EQ(smaller[0].point, TVec2(10, 0));
    EXPECT_EQ(smaller[1].item, third);
    EXPECT_EQ(smaller[1].point, TVec2(3, 3));

    // A definition without hangers loses none either; empty old hangers beyond it are dropped.
    const std::vector<RackHanger> none = CarryGarmentsOver(old, {});
    // No new hangers: both garments keep their old hangers and points, and only the empty one is
    // lost.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].item, first);
    EXPECT_EQ(none[1].item, third);
}

}  // namespace

// The customers and docks the game ships: every type a shop file names is defined, animates every
// mood and keeps its numbers inside what the floor expects; every dock a shop uses has its pads
// and an analyzer with its three sequences.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/DefinitionFile.h"
#include "tests/game/shopfloor/ShippedShopIds.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// Indexes the shipped assets folder in the constructor, so definition and animation files resolve
// by asset name in every test.
class ShippedCustomersTest : public ::testing::Test {
protected:
    ShippedCustomersTest() { IndexFolder(PROJECT_SOURCE_DIR "/assets", ""); }

    // The script text of an animation description.
    static std::string ScriptOf(const TString& animation) {
        // Loads the animation name plus ".xml" and returns the luascript attribute of
        // sequence/script. If either element is missing it returns an empty string, so the mood
        // searches then report each mood as lacking instead of crashing.
        TXmlNode document;
        document.Load((animation + ".xml").CStr());
        const TXmlNode* sequence = document.FindChild("sequence");
        const TXmlNode* script = sequence ? sequence->FindChild("script") : nullptr;
        return script ? script->GetAttribute("luascript").CStr() : "";
    }

    FloorAssets scratch;
};

TEST_F(ShippedCustomersTest, EveryCustomerTypeOfTheShopsIsDefinedAndAnimatesEveryMood) {
    // Collects the customer type ids that the shop files name. The non-empty assertion keeps the
    // loop from passing with nothing checked.
    const std::set<int> types = IdsNamedInShops("type");
    ASSERT_FALSE(types.empty());
    for (int type : types) {
        SCOPED_TRACE(type);
        TXmlNode document;
        TXmlNode* customer = FindDefinition(document, CCustomer::kDefinitionFile, "customers", "customer", type);
        ASSERT_NE(customer, nullptr);
        const TString animation = customer->FindChild("art")->GetAttribute("anim");
        const std::string script = ScriptOf(animation);
        // Walks every mood from kMoodIdle to kMoodCheer inclusive. The check is a plain text
        // search for "function Name(", so a definition with extra spaces before the parenthesis
        // would count as missing.
        for (int mood = kMoodIdle; mood <= kMoodCheer; ++mood) {
            EXPECT_NE(script.find(std::string("function ") + CCustomer::MoodName(mood) + "("), std::string::npos)
                << animation.CStr() << " lacks " << CCustomer::MoodName(mood);
        }
        const std::set<std::string> colours{"red", "blue", "green"};
        // The colour id must be exactly one of the three names.
        EXPECT_EQ(colours.count(customer->FindChild("color")->GetAttribute("id").CStr()), 1u);
        // request_percent is a chance, so it must lie between 0 and 100 inclusive.
        const int percent = customer->FindChild("accessory")->GetAttribute("request_percent").ToInt();
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        EXPECT_LE(customer->FindChild("miscellaneous")->GetAttribute("leave_penalty").ToInt(), 0)
            << "walking out never earns money";
    }
}

TEST_F(ShippedCustomersTest, EveryDockHasItsPadsAndAnAnalyzerWithItsSequences) {
    std::set<int> docks = IdsNamedInShops("dock");
    // The endless dock is checked even when no shop file names it.
    docks.insert(CClientDock::kEndlessDockId);
    for (int id : docks) {
        SCOPED_TRACE(id);
        TXmlNode document;
        TXmlNode* dock = FindDefinition(document, CClientDock::kDefinitionFile, "docks", "dock", id);
        ASSERT_NE(dock, nullptr);
        const TString asset = dock->FindChild("art")->GetAttribute("asset");
        // Each dock's asset folder must hold all six pad and overlay pictures, in their idle, over
        // and down states.
        for (const char* picture : {"pad_idle", "pad_over", "pad_down", "overlay_idle", "overlay_over", "overlay_down"}) {
            EXPECT_TRUE(FileExists(asset + "/" + picture + ".png")) << picture;
        }
        // The analyzer's description lies under the dock's asset folder, and it must define the
        // three sequences the floor calls.
        const std::string script = ScriptOf(asset + "/analyzer_mk1");
        for (const char* sequence : {"Idle", "Working", "DoAnim"}) {
            EXPECT_NE(script.find(std::string("function ") + sequence + "("), std::string::npos) << sequence;
        }
    }
}

}  // namespace

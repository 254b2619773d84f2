// The items, buttons, upgrades and tutorial the game ships line up with the shop files: every
// button a shop names is defined and makes something with a picture, every decoration has a
// picture on every pattern it may go on, upgrade keys are ones the upgrade screen sells, fixed
// wishes are things the machines make, and the tutorial names only what its day has and ends its
// steps on messages the floor posts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/MannequinSlots.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// The keys the upgrade screen has buttons for.
const std::set<std::string> kSoldUpgradeKeys = {"1.0",  "1.1",  "2.0",  "2.1",  "3.0",  "3.1",  "4.0",
                                                "4.1",  "5.0",  "6.0",  "7.0",  "9.0",  "9.1",  "10.0",
                                                "10.1", "11.0", "11.1", "12.0", "12.1", "13.0", "13.1"};

class ShippedItemsTest : public ::testing::Test {
protected:
    // Indexes every file under the project's assets folder with an empty prefix, so that relative
    // names such as "data/shop_1.xml" and the picture names read from the files are looked up
    // among the shipped assets.
    ShippedItemsTest() { IndexFolder(PROJECT_SOURCE_DIR "/assets", ""); }

    // Walks depth first: a matching child is visited before its own children, so nested matches
    // are reached too, parents first; the node passed in is never tested itself, only what lies
    // under it.
    static void Visit(TXmlNode& node, const char* element, const std::function<void(TXmlNode&)>& visit) {
        ForEachDefinitionChild(node, [&](const TString& name, TXmlNode& child) {
            if (name == TString(element)) visit(child);
            Visit(child, element, visit);
        });
    }
    // Every element of that name in the file, wherever it stands.
    static void EachElement(const char* file, const char* element, const std::function<void(TXmlNode&)>& visit) {
        TXmlNode document;
        document.Load(file);
        Visit(document, element, visit);
    }
    // Names in the data files carry no extension, so ".png" is appended before the lookup.
    static bool HasPicture(const TString& name) { return FileExists(name + ".png"); }

    FloorAssets scratch;
};

// Button ids from the story and endless files of shop 1 go into one set, so a button both files
// name is checked once.
TEST_F(ShippedItemsTest, EveryButtonOfTheShopsMakesSomethingWithAPicture) {
    std::set<int> buttons;
    for (const char* shop : {"data/shop_1.xml", "data/shop_1_endless.xml"}) {
        EachElement(shop, "button", [&](TXmlNode& button) { buttons.insert(button.GetAttribute("id").ToInt()); });
    }
    // Without this an empty set would let the loop below pass without checking anything.
    ASSERT_FALSE(buttons.empty());
    for (int id : buttons) {
        SCOPED_TRACE(id);
        TXmlNode buttonFile;
        TXmlNode* button = FindDefinition(buttonFile, "data/buttons.xml", "buttons", "button", id);
        ASSERT_NE(button, nullptr);
        const TXmlNode* action = button->FindChild("action");
        ASSERT_NE(action, nullptr);
        // The action type decides the check: 1 is a plain garment, 2 a patterned item, 3 a
        // decoration, and any other type fails at the final else.
        const int type = action->GetAttribute("type").ToInt();
        const int value = action->GetAttribute("value").ToInt();
        TXmlNode itemFile;
        // A plain garment's picture is named by its asset attribute alone, with no root folder in
        // front.
        if (type == 1) {
            TXmlNode* garment = FindDefinition(itemFile, "data/items.xml", "items", "item", value);
            ASSERT_NE(garment, nullptr);
            EXPECT_TRUE(HasPicture(garment->GetAttribute("asset")));
            EXPECT_GT(garment->GetAttribute("bubble_scale").ToFloat(), 0.0f) << "plain wishes show the garment";
        } else if (type == 2) {
            TXmlNode* pattern = FindDefinition(itemFile, "data/items.xml", "items", "item", value);
            ASSERT_NE(pattern, nullptr);
            // A patterned item's picture lies in its asset_root folder: asset_root + "/" + asset.
            EXPECT_TRUE(HasPicture(pattern->GetAttribute("asset_root") + "/" + pattern->GetAttribute("asset")));
            EXPECT_GT(pattern->GetAttribute("bubble_scale").ToFloat(), 0.0f);
            // Patterned garments are what the mannequin wears.
            EXPECT_TRUE(IsMannequinItemId(value)) << "item " << value << " could never be put on the mannequin";
            EXPECT_TRUE(IsMannequinSlot(pattern->GetAttribute("mannequin_type").ToInt()));
        } else if (type == 3) {
            TXmlNode* doodad = FindDefinition(itemFile, "data/items.xml", "doodads", "doodad", value);
            ASSERT_NE(doodad, nullptr);
            // The decoration is drawn from the root of whatever pattern the button accepts.
            const std::string inputs = action->GetAttribute("valid_inputs").CStr();
            // valid_inputs is read as an inclusive "low-high" range of item ids; for example
            // "20-22" gives range {20, 22} and ids 20, 21 and 22 are tried; std::atoi yields 0 for
            // text without a leading number.
            const size_t dash = inputs.find('-');
            ASSERT_NE(dash, std::string::npos) << "a decoration needs a pattern under it";
            const std::vector<int> range = {std::atoi(inputs.substr(0, dash).c_str()),
                                            std::atoi(inputs.substr(dash + 1).c_str())};
            int patterns = 0;
            // Ids in the range with no definition are skipped, but the check after the loop needs
            // at least one of them to be defined.
            for (int item = range[0]; item <= range[1]; ++item) {
                TXmlNode patternFile;
                TXmlNode* pattern = FindDefinition(patternFile, "data/items.xml", "items", "item", item);
                if (pattern == nullptr) continue;
                ++patterns;
                // The decoration's asset is joined to each pattern's root, so every pattern in the
                // range needs its own copy of the decoration picture.
                EXPECT_TRUE(HasPicture(pattern->GetAttribute("asset_root") + "/" + doodad->GetAttribute("asset")))
                    << "on pattern " << item;
            }
            EXPECT_GT(patterns, 0);
        } else {
            ADD_FAILURE() << "type " << type << " makes nothing";
        }
        // All five art states of the button must name pictures that exist, whatever its action
        // type.
        for (const char* state : {"bg", "idle", "over", "down", "overlay"}) {
            EXPECT_TRUE(HasPicture(button->FindChild("art")->GetAttribute(state))) << state;
        }
    }
}

// Each listed id must be defined in items.xml and have its picture under its asset_root.
TEST_F(ShippedItemsTest, TheStandsAccessoriesAndTheTreatAreItems) {
    for (int id : {8500, 8600, 8601, 8602, 8603}) {
        TXmlNode document;
        TXmlNode* item = FindDefinition(document, "data/items.xml", "items", "item", id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(HasPicture(item->GetAttribute("asset_root") + "/" + item->GetAttribute("asset"))) << id;
    }
}

// Every upgrade element anywhere in each file must carry a key from kSoldUpgradeKeys; the count of
// 1 holds because a set keeps each key once, and the per-file count rules out a file with no
// upgrades at all.
TEST_F(ShippedItemsTest, UpgradeKeysAreOnesTheUpgradeScreenSells) {
    for (const char* file : {"data/player.xml", "data/docks.xml"}) {
        int upgrades = 0;
        EachElement(file, "upgrade", [&](TXmlNode& upgrade) {
            ++upgrades;
            EXPECT_EQ(kSoldUpgradeKeys.count(upgrade.GetAttribute("key").CStr()), 1u)
                << file << ": " << upgrade.GetAttribute("key").CStr();
        });
        EXPECT_GT(upgrades, 0) << file;
    }
}

TEST_F(ShippedItemsTest, FixedWishesAreGarmentsAFabricatorMakesInAShopsTint) {
    std::set<int> garments;
    // Garments are taken from every type-1 button in buttons.xml, not only from the buttons the
    // shops name.
    EachElement("data/buttons.xml", "button", [&](TXmlNode& button) {
        const TXmlNode* action = button.FindChild("action");
        if (action && action->GetAttribute("type").ToInt() == 1) garments.insert(action->GetAttribute("value").ToInt());
    });
    std::set<int> tints;
    for (const char* shop : {"data/shop_1.xml", "data/shop_1_endless.xml"}) {
        EachElement(shop, "button", [&](TXmlNode& button) { tints.insert(button.GetAttribute("tint_id").ToInt()); });
    }
    int fixed = 0;
    EachElement("data/customers.xml", "request", [&](TXmlNode& request) {
        // Only requests of type 5 are fixed wishes; all others return at once and are not counted.
        if (request.GetAttribute("type").ToInt() != 5) return;
        ++fixed;
        // item_request is read as a rectangle: left must be a garment id, top a tint some shop
        // button uses, and right and bottom must both be -1.
        const TRect wish = ParseRect(request.GetAttribute("item_request"));
        EXPECT_EQ(garments.count(wish.left), 1u) << "garment " << wish.left;
        EXPECT_EQ(tints.count(wish.top), 1u) << "tint " << wish.top;
        EXPECT_EQ(wish.right, -1) << "no pattern: every shop day can make it";
        EXPECT_EQ(wish.bottom, -1);
    });
    EXPECT_GT(fixed, 0);
}

TEST_F(ShippedItemsTest, TheTutorialNamesOnlyWhatItsDayHas) {
    // What can be clicked on the first story day: its machines, their buttons and products, its
    // docks, its customers, and the floor's fixed stations.
    std::set<std::string> names = {"Rack", "RecyclingBin"};
    TXmlNode shop;
    shop.Load("data/shop_1.xml");
    // Only the first level reached in document order is kept; because Visit goes parents first,
    // that is the first level of the file, and later levels add no names.
    TXmlNode* firstDay = nullptr;
    Visit(shop, "level", [&](TXmlNode& level) {
        if (firstDay == nullptr) firstDay = &level;
    });
    ASSERT_NE(firstDay, nullptr);
    Visit(*firstDay, "machine", [&](TXmlNode& machine) { names.insert(machine.GetAttribute("name").CStr()); });
    // Each button adds its own name and "item:" plus its name; the prefixed form is the name of
    // the product the button makes.
    Visit(*firstDay, "button", [&](TXmlNode& button) {
        names.insert(button.GetAttribute("name").CStr());
        names.insert(std::string("item:") + button.GetAttribute("name").CStr());
    });
    Visit(*firstDay, "client_dock", [&](TXmlNode& dock) { names.insert(dock.GetAttribute("name").CStr()); });
    // Customer type elements give ids that are looked up in customers.xml; an id with no
    // definition adds no name.
    Visit(*firstDay, "type", [&](TXmlNode& type) {
        TXmlNode customers;
        TXmlNode* customer = FindDefinition(customers, "data/customers.xml", "customers", "customer",
                                            type.GetAttribute("id").ToInt());
        if (customer) names.insert(customer->GetAttribute("name").CStr());
    });

    // strings.xml is read as raw text, and a label passes only if it appears exactly as
    // "<Data>label</Data>", with nothing else inside the tags.
    std::ifstream in(PROJECT_SOURCE_DIR "/assets/strings.xml");
    const std::string strings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int steps = 0;
    EachElement("data/tutorial.xml", "state", [&](TXmlNode& state) {
        ++steps;
        SCOPED_TRACE(steps);
        // A step without a dialog waits, hidden, for its event.
        if (const TXmlNode* dialog = state.FindChild("dialog")) {
            const TString label = dialog->GetAttribute("string");
            EXPECT_NE(strings.find("<Data>" + std::string(label.CStr()) + "</Data>"), std::string::npos) << label.CStr();
        }
        if (const TXmlNode* unlocks = state.FindChild("unlocks")) {
            // clickable is a comma list, and each name in it must be one collected from the first
            // day above.
            for (const TString& name : SplitCommaList(unlocks->GetAttribute("clickable"))) {
                EXPECT_EQ(names.count(name.CStr()), 1u) << name.CStr();
            }
        }
    });
    EXPECT_GT(steps, 0);
}

}  // namespace

namespace {

// Every tutorial state must end on one of the listed messages, and its alt_id is checked only when
// present.
TEST_F(ShippedItemsTest, EachTutorialStepEndsOnAMessageTheFloorPosts) {
    const std::set<int> posted = {CCustomerQueue::kCustomerInLine, CCustomerQueue::kCustomerSeated, CCustomer::kBrowsingDone,
                                  CButtonObject::kClickedMessage,  CMachineObject::kFabricatorStarted,
                                  CMachineObject::kFabricatorFinished, CMachineObject::kPatternizerStarted,
                                  CMachineObject::kPatternizerFinished, CItemObject::kClickedMessage,
                                  CPlayer::kServeCustomerMessage, CCustomer::kAllDelivered,
                                  CCustomer::kCheckingOutMessage, CCustomerQueue::kCustomerGone};
    int steps = 0;
    EachElement("data/tutorial.xml", "state", [&](TXmlNode& state) {
        ++steps;
        const TXmlNode* end = state.FindChild("end_event");
        // An ASSERT inside the lambda returns only from the lambda, so a step with no end_event
        // fails while the later steps are still checked.
        ASSERT_NE(end, nullptr) << "step " << steps << " never ends";
        EXPECT_EQ(posted.count(end->GetAttribute("id").ToInt()), 1u) << "step " << steps;
        const TString alternative = end->GetAttribute("alt_id");
        if (!alternative.IsEmpty()) {
            EXPECT_EQ(posted.count(alternative.ToInt()), 1u) << "step " << steps;
        }
    });
    EXPECT_GT(steps, 0);
}

}  // namespace

// In-level buttons: which inputs they accept, what they take from the player's hands, what they
// make, and how clicks reach their machine.
#include <gtest/gtest.h>

#include <string>

#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/Tints.h"
#include "tests/game/shopfloor/FloorObjectsTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// Builds a file with one button, id 9, whose action has the given type, value and extra
// attributes; type 2 with value 20 is the default.
std::string ButtonFile(const std::string& actionAttributes, int type = 2, int value = 20) {
    return "<buttons><button id=\"9\"><art bg=\"b/bg\" idle=\"b/idle\" over=\"b/over\" down=\"b/down\"/>"
           "<action type=\"" + std::to_string(type) + "\" value=\"" + std::to_string(value) + "\" " +
           actionAttributes + "/></button></buttons>";
}

class ButtonTest : public ::testing::Test {
protected:
    // The catalogue holds base item 1 (value 10), styled item 20 (value 25) and doodad 40 (value
    // 7).
    void SetUp() override {
        assets.Write("data/items.xml",
                     "<items><item id=\"1\" asset=\"g/dress\" value=\"10\"/>"
                     "<item id=\"20\" asset_root=\"s/flowers\" asset=\"dress\" value=\"25\"/></items>"
                     "<doodads><doodad id=\"40\" asset=\"sparkles\" value=\"7\"/></doodads>");
        LevelItemLists lists;
        lists.baseIds = {1};
        lists.itemIds = {20};
        lists.doodadIds = {40};
        LoadItemCatalogue(lists);
        machine = rig.Add(new StubStation(1, TVec2()));
        // The stub machine takes messages, so the button's clicks land in its queue.
        machine->flags = Velox::CObject::kReceivesMessages;
    }
    // Tints set while a test runs are cleared so the next test starts without them.
    void TearDown() override { ClearTints(); }

    // Each call rewrites the buttons file, then makes a new button on the stub machine at (100,
    // 200) from definition 9.
    CButtonObject* Button(const std::string& file, int tintId = -1) {
        assets.Write("data/buttons.xml", file);
        auto* button = rig.Add(new CButtonObject());
        button->name = "btn";
        button->Init(machine, TVec2(100, 200), 9, tintId);
        return button;
    }
    // A plain garment with tint 3 and the name "dress", which the product names below build on.
    CItemObject* Garment(int baseId, int tintId = 3) {
        auto* item = rig.Add(new CItemObject());
        item->InitGarment(nullptr, baseId, TVec2(), tintId);
        item->name = "dress";
        return item;
    }

    FloorAssets assets;
    FloorRig rig;
    StubStation* machine = nullptr;
};

TEST_F(ButtonTest, ValidInputsLimitTheIdsAccepted) {
    struct Case {
        std::string attributes;
        std::vector<int> accepted;
        std::vector<int> refused;
    };
    // Padded with 97 spaces, the text "5-9" ends at character 100; cutting at 99 leaves only "5-",
    // so no range is read.
    const std::string longText(97, ' ');
    const Case cases[] = {
        {"", {0, 4, 1000, -3}, {}},
        {"valid_inputs=\"\"", {0, 4, 1000}, {}},
        {"valid_inputs=\"5-9\"", {5, 7, 9}, {4, 10}},
        {"valid_inputs=\"-3-2\"", {-3, 0, 2}, {-4, 3}},
        // Cut at 99 characters: the maximum falls off, so nothing is accepted.
        {"valid_inputs=\"" + longText + "5-9\"", {}, {5, 7, 9}},
        {"valid_inputs=\"5-9" + std::string(147, ' ') + "\"", {5, 9}, {10}},
        // A lone number names no range.
        {"valid_inputs=\"5\"", {}, {0, 5}},
    };
    for (const Case& c : cases) {
        CButtonObject* button = Button(ButtonFile(c.attributes));
        for (int id : c.accepted) EXPECT_TRUE(button->AcceptsInput(id)) << c.attributes << " id " << id;
        for (int id : c.refused) EXPECT_FALSE(button->AcceptsInput(id)) << c.attributes << " id " << id;
    }
    // Some case above must log that the button accepts nothing.
    EXPECT_NE(assets.Log().find("accepts nothing"), std::string::npos);
}

TEST_F(ButtonTest, StylingTakesOnlyTheLastPlainGarment) {
    CButtonObject* button = Button(ButtonFile("valid_inputs=\"1-1\""));
    std::vector<CItemObject*> hands;
    EXPECT_FALSE(button->TakeInput(hands)) << "empty hands";

    CItemObject* first = Garment(1);
    CItemObject* wrongBase = Garment(2);
    hands = {first, wrongBase};
    // Only the last item in the hands is tried; base 2 lies outside 1-1, and the hands keep both
    // items.
    EXPECT_FALSE(button->TakeInput(hands)) << "only the last item counts";
    EXPECT_EQ(hands.size(), 2u);

    CItemObject* styled = Garment(1);
    styled->InitStyled(nullptr, 20, TVec2());
    hands = {first, styled};
    // An item that is already styled is refused.
    EXPECT_FALSE(button->TakeInput(hands)) << "already styled";

    hands = {wrongBase, first};
    ASSERT_TRUE(button->TakeInput(hands));
    // The last item is taken out of the hands, kept by the button, and hidden.
    EXPECT_EQ(hands, std::vector<CItemObject*>{wrongBase});
    EXPECT_EQ(button->GetTakenItem(), first);
    EXPECT_FALSE(first->HasFlags(Velox::CObject::kVisible)) << "hidden while the machine works";
}

TEST_F(ButtonTest, DoodadsNeedAStyledItemWithoutOne) {
    CButtonObject* button = Button(ButtonFile("valid_inputs=\"20-20\"", 3, 40));
    CItemObject* plain = Garment(1);
    std::vector<CItemObject*> hands{plain};
    // A plain garment has item id -1, outside 20-20.
    EXPECT_FALSE(button->TakeInput(hands)) << "item id -1 is outside 20-20";

    CItemObject* decorated = Garment(1);
    decorated->InitStyled(nullptr, 20, TVec2());
    decorated->AddDoodad(40);
    hands = {decorated};
    EXPECT_FALSE(button->TakeInput(hands)) << "already has a doodad";

    CItemObject* styled = Garment(1);
    styled->InitStyled(nullptr, 20, TVec2());
    hands = {styled};
    ASSERT_TRUE(button->TakeInput(hands));
    CItemObject* product = button->MakeProduct(TVec2(7, 8));
    ASSERT_EQ(product, styled);
    EXPECT_EQ(product->GetDesc().doodadId, 40);
    // The product's value is the styled item's 25 plus the doodad's 7.
    EXPECT_EQ(product->GetDesc().value, 25 + 7);
    EXPECT_EQ(product->GetOwner(), machine);
    EXPECT_EQ(product->position, TVec2(7, 8));
    EXPECT_TRUE(product->HasFlags(Velox::CObject::kVisible));
    // The product's name is the item's name followed by the button's name.
    EXPECT_EQ(product->name, TString("dressbtn"));
    // A product is handed out only once per taken item.
    EXPECT_EQ(button->MakeProduct(TVec2()), nullptr) << "the product was handed out";
}

TEST_F(ButtonTest, GarmentMakersTakeNothingAndMakeATintedGarment) {
    // Type 1 with value 1 makes a garment of base 1 in the button's tint 6; TakeInput succeeds but
    // takes nothing from the hands.
    CButtonObject* button = Button(ButtonFile("", 1, 1), 6);
    button->layer = 33;
    button->depth = 250;
    std::vector<CItemObject*> hands{Garment(1)};
    EXPECT_TRUE(button->TakeInput(hands));
    EXPECT_EQ(hands.size(), 1u);

    const int before = rig.objects->GetCount();
    CItemObject* product = button->MakeProduct(TVec2(5, 5));
    ASSERT_NE(product, nullptr);
    // A new item is added to the floor, rather than a taken one handed back.
    EXPECT_EQ(rig.objects->GetCount(), before + 1) << "on the floor";
    EXPECT_EQ(product->GetDesc().baseId, 1);
    EXPECT_EQ(product->GetDesc().tintId, 6);
    EXPECT_EQ(product->GetOwner(), machine);
    EXPECT_EQ(product->name, TString("item:btn"));
    // The new garment takes the button's layer and depth.
    EXPECT_EQ(product->layer, 33);
    EXPECT_EQ(product->depth, 250);
}

TEST_F(ButtonTest, StylingTakesTheButtonsTintOrKeepsTheGarments) {
    for (const int tint : {-1, 6}) {
        CButtonObject* button = Button(ButtonFile(""), tint);
        std::vector<CItemObject*> hands{Garment(1, 3)};
        ASSERT_TRUE(button->TakeInput(hands));
        CItemObject* product = button->MakeProduct(TVec2());
        ASSERT_NE(product, nullptr);
        // A button tint of -1 keeps the garment's tint 3; any other tint replaces it.
        EXPECT_EQ(product->GetDesc().tintId, tint == -1 ? 3 : tint);
        // Styling turns the garment into item 20 and takes that item's value of 25.
        EXPECT_EQ(product->GetDesc().itemId, 20);
        EXPECT_EQ(product->GetDesc().value, 25);
        EXPECT_FALSE(product->IsNoClick());
    }
}

TEST_F(ButtonTest, OtherTypesTakeAndMakeNothing) {
    // Types 0, 4 and -1 neither take nor make anything.
    for (const int type : {0, 4, -1}) {
        CButtonObject* button = Button(ButtonFile("", type));
        std::vector<CItemObject*> hands{Garment(1)};
        EXPECT_FALSE(button->TakeInput(hands)) << type;
        EXPECT_EQ(button->MakeProduct(TVec2()), nullptr) << type;
    }
    CButtonObject* styler = Button(ButtonFile(""));
    // A styling button makes nothing until it has taken an item.
    EXPECT_EQ(styler->MakeProduct(TVec2()), nullptr) << "nothing taken";
}

TEST_F(ButtonTest, AClickReachesTheMachineInEveryState) {
    CButtonObject* button = Button(ButtonFile(""));
    // In every state, including -1, a mouse-up is taken, sets the wanted state to idle and queues
    // one clicked message for the machine.
    for (int state : {-1, 0, 1, 2}) {
        button->currentState = state;
        EXPECT_TRUE(button->OnMouseUp(TPoint{0, 0}));
        EXPECT_EQ(button->wantedState, CButtonObject::kIdle);
    }
    ASSERT_EQ(machine->queue.size(), 4u);
    for (const auto& message : machine->queue) {
        EXPECT_EQ(message.id, CButtonObject::kClickedMessage);
        EXPECT_EQ(message.sender, button);
    }
    button->OnMouseEnter(TPoint{0, 0});
    EXPECT_EQ(button->wantedState, CButtonObject::kOver);
    EXPECT_TRUE(button->OnMouseDown(TPoint{0, 0}));
    EXPECT_EQ(button->wantedState, CButtonObject::kDown);
    button->OnMouseLeave();
    EXPECT_EQ(button->wantedState, CButtonObject::kIdle);
}

TEST_F(ButtonTest, DeletedMachinesAndTakenItemsAreForgotten) {
    CButtonObject* button = Button(ButtonFile(""));
    std::vector<CItemObject*> hands{Garment(1)};
    ASSERT_TRUE(button->TakeInput(hands));
    // Removing the taken item from the floor clears the button's hold on it, so nothing is made
    // from it.
    rig.objects->RemoveObject(button->GetTakenItem());
    EXPECT_EQ(button->GetTakenItem(), nullptr);
    EXPECT_EQ(button->MakeProduct(TVec2()), nullptr);

    CButtonObject* maker = Button(ButtonFile("", 1, 1));
    // With the machine removed, a click is still taken, and the maker's product has no owner.
    rig.objects->RemoveObject(machine);
    EXPECT_TRUE(button->OnMouseUp(TPoint{0, 0})) << "the click goes to no one";
    EXPECT_EQ(maker->MakeProduct(TVec2())->GetOwner(), nullptr);
}

TEST_F(ButtonTest, MissingDefinitionsLeaveAButtonThatMakesNothing) {
    // The file defines only id 8 while Init asks for 9, so the button gets no sprite and type 0,
    // takes no hits even after an update, and carries only the updated and visible flags.
    CButtonObject* button = Button("<buttons><button id=\"8\"/></buttons>");
    EXPECT_EQ(button->sprite, nullptr);
    EXPECT_EQ(button->GetType(), 0);
    EXPECT_FALSE(button->HitTest(TPoint{100, 200}));
    button->Update();
    EXPECT_FALSE(button->HitTest(TPoint{100, 200}));
    EXPECT_EQ(button->flags, Velox::CObject::kUpdated | Velox::CObject::kVisible);
}

}  // namespace

// The upgrade screen opened from its script: what it shows, the hand-over that browses another
// shop, leaving it, the hovered button's caption and the debug key.
#include <gtest/gtest.h>

#include "ShellScreenTestSupport.h"
#include "engine/CObject.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TWindowManager.h"

namespace {

using shell_screens::OpenedScreens;

// The debug key: the byte of 't' as a virtual-key code (F5).
constexpr uint8_t kMoneyKey = 0x74;

class UpgradeScreenTest : public BetweenDaysScreenTest {
protected:
    // Sends a key-down event carrying the key code, with zero coordinates.
    void Key(uint8_t key) { Send(Event(kEventKeyDown, 0, 0, key)); }
    // Textures are shared by name: the one loaded under that name, or "<none>".
    static bool Shows(const std::shared_ptr<TSprite>& sprite, const char* name) {
        // A null sprite or a sprite without a texture gives false. Otherwise the textures are
        // compared as pointers, so equality means the very texture loaded under that name.
        return sprite && sprite->GetTexture() && sprite->GetTexture() == TTexture::Get(name, 0);
    }
};

TEST_F(UpgradeScreenTest, ShowsWhatIsForSaleAndHidesWhatIsOwnedOrLocked) {
    // Store progress 1 opens the first shop's accessories (see
    // StoryProgressGatesTheFirstShopsAccessories), so these tests see the full board.
    SetPref("Hi_Store", 1);
    // After the first day: the second has a doodazzler.
    settings->GetCareer().currentLevel = 0;
    Own("1.0");
    Own("12.1");  // locked in this shop: it stays hidden although owned
    CUpgradeState* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    // With no hand-over the saved shop is -1: no shop is browsed, so there is nothing to restore
    // on leaving.
    EXPECT_EQ(screen->GetSavedShop(), -1);
    // The current shop file's lock list, kept as read.
    EXPECT_EQ(screen->GetLocks(), (std::vector<TString>{"12.1", "5.0"}));
    EXPECT_FALSE(Shown("1.0")) << "owned";
    // Both doodazzler upgrades are shown because the next day has that machine.
    EXPECT_TRUE(Shown("3.0"));
    EXPECT_TRUE(Shown("3.1"));
    EXPECT_TRUE(Shown("12.0"));
    EXPECT_FALSE(Shown("12.1")) << "locked";
    EXPECT_FALSE(Shown("5.0")) << "locked";
    EXPECT_FALSE(Shown("9.2")) << "inactive: not for sale";
    EXPECT_TRUE(Shown("doneButton"));
    EXPECT_FALSE(Shown("endless_doneButton"));
    // The header joins the shop's name string and the title string inside outline markup.
    EXPECT_EQ(TextOf("upgrade_header"), "<outline size=\"2\" color=\"553D0B\">shop1 - upgradetitle</outline>");
    screen->Update();
    // After Update the screen holds focus, which is what lets key events reach it.
    EXPECT_EQ(manager->GetFocusWindow(), screen);
}

// The board has no holes: the upgrades shown take the first places, in the order of their keys,
// and close up when one is bought.
TEST_F(UpgradeScreenTest, TheShownUpgradesTakeTheBoardsFirstPlacesInTheOrderOfTheirKeys) {
    SetPref("Hi_Store", 1);
    CUpgradeState* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    // Walks the button keys in order and records the top-left corner of each one shown, so index i
    // is the i-th place on the board.
    const auto shownPlaces = [&] {
        std::vector<std::pair<std::string, TPoint>> shown;
        for (const char* key : kUpgradeButtonKeys) {
            const TWindow* button = Find(key);
            if (button && Shown(key)) shown.push_back({key, {button->GetRect().left, button->GetRect().top}});
        }
        return shown;
    };
    const std::vector<std::pair<std::string, TPoint>> before = shownPlaces();
    // At least six shown with "1.0" first, so after two purchases there are still places to
    // compare.
    ASSERT_GE(before.size(), 6u);
    ASSERT_EQ(before[0].first, "1.0");
    Own("1.0");
    Own("3.0");
    // ReInitState rebuilds the board from current ownership, so "1.0" and "3.0" drop out and the
    // rest move up. The button now at place i stands exactly where place i stood before.
    Lua("ReInitState()");
    const std::vector<std::pair<std::string, TPoint>> after = shownPlaces();
    ASSERT_EQ(after.size(), before.size() - 2);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].second.x, before[i].second.x) << after[i].first;
        EXPECT_EQ(after[i].second.y, before[i].second.y) << after[i].first;
    }
    EXPECT_EQ(after[0].first, before[1].first) << "the next key takes the first place";
}

TEST_F(UpgradeScreenTest, TheMoneyShownIsTheModesMoney) {
    // Mode 0 shows the story money of 320; after switching to mode 2 the screen shows 45 and swaps
    // in the endless done button.
    settings->GetCareer().storyTips = 320;
    settings->GetCareer().endlessTips = 45;
    OpenUpgrades();
    EXPECT_EQ(TextOf("tips"), "<outline size=\"2\" color=\"553D0B\">upgrade_tips320</outline>");
    CloseAll();
    settings->SetCurrentGameMode(2);
    OpenUpgrades();
    EXPECT_EQ(TextOf("tips"), "<outline size=\"2\" color=\"553D0B\">upgrade_tips45</outline>");
    EXPECT_FALSE(Shown("doneButton"));
    EXPECT_TRUE(Shown("endless_doneButton"));
}

TEST_F(UpgradeScreenTest, StoryProgressGatesTheFirstShopsAccessories) {
    struct Case {
        int store, level;
        bool stations;
    };
    // In store 0, levels 0 and 7 hide stations 6.0 and 7.0 and the stand, while level 8 shows
    // them; store 1 shows them from level 0.
    const Case cases[] = {{0, 0, false}, {0, 7, false}, {0, 8, true}, {1, 0, true}};
    for (const Case& c : cases) {
        SetPref("Hi_Store", c.store);
        SetPref("Hi_Level", c.level);
        ASSERT_NE(OpenUpgrades(), nullptr);
        const std::string at = std::to_string(c.store) + "/" + std::to_string(c.level);
        EXPECT_EQ(Shown("6.0"), c.stations) << at;
        EXPECT_EQ(Shown("7.0"), c.stations) << at;
        EXPECT_EQ(Shown("accessory_stand"), c.stations) << at;
        CloseAll();
    }
}

// A machine's upgrades are sold after a day only when the machine stands on the next one, where
// they first count; browsed from the map, on the shop's furthest open day.
TEST_F(UpgradeScreenTest, AMachinesUpgradesAreForSaleOnlyWhereItStandsWhenTheyCount) {
    const struct {
        int current;
        int furthest;
        int browsed;
        bool doodazzler;
    } cases[] = {
        {0, 0, 0, true},   // after the first day: the second has one
        {1, 2, 0, false},  // after the second: the third has none
        {9, 9, 0, false},  // after the last: nothing comes, and the file has no such day
        {5, 1, 1, true},   // browsed: the furthest open day has one
        {0, 2, 1, false},
    };
    for (const auto& c : cases) {
        CareerRecord& career = settings->GetCareer();
        career.currentShop = 0;
        career.currentLevel = c.current;
        // Unlocks levels 0 through furthest and locks the rest, so the furthest open day is
        // exactly c.furthest.
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level) career.SetLevelUnlocked(0, level, level <= c.furthest);
        // Hand-over 1 browses shop index 0. Case {5, 1, 1} ignores current level 5 and looks at
        // day 1, while {0, 2, 1} looks at day 2 and finds no doodazzler.
        ASSERT_NE(OpenUpgrades(c.browsed), nullptr);
        const std::string at = std::to_string(c.current) + "/" + std::to_string(c.furthest) + "/" + std::to_string(c.browsed);
        EXPECT_EQ(Shown("3.0"), c.doodazzler) << at;
        EXPECT_EQ(Shown("3.1"), c.doodazzler) << at;
        EXPECT_TRUE(Shown("1.0")) << at << ": shoes need no station";
        CloseAll();
    }
}

TEST_F(UpgradeScreenTest, EndlessOffersTheDoodazzlerUpgradeOnlyWithADoodazzlerOnTheFloor) {
    // In endless mode, stations come from objects on an open play state rather than a shop day, so
    // with none open nothing counts.
    settings->SetCurrentGameMode(1);
    OpenUpgrades();
    EXPECT_FALSE(Shown("3.0")) << "no day under the screen";
    CloseAll();

    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", 0);
    auto* play = static_cast<Velox::CBaseState*>(Find("PlayState"));
    ASSERT_NE(play, nullptr);
    OpenUpgrades();
    EXPECT_FALSE(Shown("3.0")) << "a floor without one";
    // Closes the screen by its modal window name and ticks so the close is processed before it
    // opens again.
    Velox::CBaseGame::CloseModalWindow("UpgradeStateModalWindow");
    Tick();
    // An object whose name is "Doodazzler" on the play state's object layer counts as the station.
    auto* machine = new Velox::CObject;
    machine->name = "Doodazzler";
    play->objects->AddObject(machine);
    OpenUpgrades();
    EXPECT_TRUE(Shown("3.0"));
}

TEST_F(UpgradeScreenTest, OwnedFloorAndPlantsAreDrawnUnderAndOverTheShop) {
    WritePicture("backgrounds/newyork", 16, 16, {90, 60, 120, 255});
    WritePicture("backgrounds/newyork_floor_mk2", 16, 16, {200, 180, 120, 255});
    WritePicture("backgrounds/newyork_plants_mk2", 16, 16, {40, 160, 60, 255});
    CUpgradeState* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shows(screen->GetBackgroundSprite(), "backgrounds/newyork"));
    // With nothing owned, the floor sprite exists without a texture while the plants sprite is
    // absent altogether.
    EXPECT_EQ(screen->GetFloorSprite()->GetTexture(), nullptr) << "the shop's own floor has no picture here";
    EXPECT_EQ(screen->GetPlantsSprite(), nullptr);

    Own("10.0");
    Own("11.0");
    // Rebuilding swaps in the owned mk2 floor and plants and hides both bought buttons.
    Lua("ReInitState()");
    EXPECT_TRUE(Shows(screen->GetFloorSprite(), "backgrounds/newyork_floor_mk2"));
    EXPECT_TRUE(Shows(screen->GetPlantsSprite(), "backgrounds/newyork_plants_mk2"));
    EXPECT_FALSE(Shown("10.0"));
    EXPECT_FALSE(Shown("11.0"));
}

TEST_F(UpgradeScreenTest, AHandOverOfThreeBrowsesTheThirdShopUntilDone) {
    WritePicture("upgrades/treats_mk3_shop1", 8, 8, {250, 120, 160, 255});
    WritePicture("upgrades/treats_mk3_shop3", 12, 12, {250, 120, 160, 255});
    // Set to 4 so the done step below can show that browsing leaves the level unchanged.
    settings->GetCareer().currentLevel = 4;
    // Hand-over 3 browses shop index 2; the saved shop 0 is the shop before browsing and is
    // restored on done.
    CUpgradeState* screen = OpenUpgrades(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSavedShop(), 0);
    EXPECT_EQ(settings->GetCareer().currentShop, 2);
    EXPECT_EQ(screen->GetLocks(), (std::vector<TString>{"3.0"})) << "the browsed shop's own locks";
    EXPECT_EQ(TextOf("upgrade_header"), "<outline size=\"2\" color=\"553D0B\">shop3 - upgradetitle</outline>");
    // The treat counter to buy is the browsed shop's (the pictures differ in size here).
    const TImage* treats = TImage::Cast(Find("9.2"));
    ASSERT_NE(treats, nullptr);
    ASSERT_NE(treats->GetTexture(), nullptr);
    // Width 12 is the "_shop3" picture; the first shop's version is 8 wide.
    EXPECT_EQ(treats->GetTexture()->GetWidth(), 12);

    ClickOn("doneButton");
    EXPECT_EQ(settings->GetCareer().currentShop, 0);
    EXPECT_EQ(settings->GetCareer().currentLevel, 4) << "browsing plays no level";
    // Leaving a browse goes back to shop 0's map, not to a comic.
    EXPECT_EQ(OpenedScreens(), (std::vector<std::string>{"map 0"}));
    EXPECT_EQ(Find("UpgradeState"), nullptr);
}

TEST_F(UpgradeScreenTest, AHandOverBeyondTheShopsCountsAsNone) {
    // 9 is beyond the shops, so it is handled like no hand-over: saved shop -1, current shop
    // unchanged, and a log line.
    CUpgradeState* screen = OpenUpgrades(9);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSavedShop(), -1);
    EXPECT_EQ(settings->GetCareer().currentShop, 0);
    EXPECT_NE(files.Log().find("there is no shop 9 to show"), std::string::npos);
}

TEST_F(UpgradeScreenTest, DoneLeadsToTheNextLevelsComicOrAfterTheTenthToTheMap) {
    settings->GetCareer().currentShop = 0;
    settings->GetCareer().currentLevel = 3;
    OpenUpgrades();
    // DoneClicked moves level 3 to 4 and opens comic 1, and Tick lets the screen close. The second
    // half sets level 9: the level stays and the map opens instead.
    Lua("DoneClicked()");
    Tick();
    EXPECT_EQ(settings->GetCareer().currentLevel, 4);
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(0), 5);
    EXPECT_EQ(OpenedScreens(), (std::vector<std::string>{"comic 1"}));
    EXPECT_EQ(Find("UpgradeState"), nullptr);

    CloseAll();
    OpenedScreens().clear();
    settings->GetCareer().currentLevel = 9;
    OpenUpgrades();
    Lua("DoneClicked()");
    Tick();
    EXPECT_EQ(settings->GetCareer().currentLevel, 9);
    EXPECT_EQ(OpenedScreens(), (std::vector<std::string>{"map 0"}));
}

TEST_F(UpgradeScreenTest, TheHoveredButtonIsCaptionedWithItsTitleAndPrice) {
    CUpgradeState* screen = OpenUpgrades();
    ASSERT_NE(screen, nullptr);
    // With no button hovered, the caption is empty.
    screen->Update();
    EXPECT_EQ(TextOf("rollover_text"), "");

    TButton* button = TButton::Cast(Find("3.1"));
    ASSERT_NE(button, nullptr);
    button->SetState(TButton::kRollover);
    screen->Update();
    // The caption is the title, a newline and the price in outline markup, centred on the hovered
    // button along both axes.
    EXPECT_EQ(TextOf("rollover_text"), "<outline size='2' color='000000'>t31\n450</outline>");
    TRect caption, hovered;
    Find("rollover_text")->GetScreenRect(&caption);
    button->GetScreenRect(&hovered);
    EXPECT_EQ((caption.left + caption.right) / 2, (hovered.left + hovered.right) / 2);
    EXPECT_EQ((caption.top + caption.bottom) / 2, (hovered.top + hovered.bottom) / 2);

    // A hovered button with no upgrade behind it (locked here) has no caption.
    button->SetState(TButton::kNormal);
    // "5.0" is locked, so its button exists but has no record and shows no caption.
    TButton::Cast(Find("5.0"))->SetState(TButton::kRollover);
    screen->Update();
    EXPECT_EQ(TextOf("rollover_text"), "");
}

TEST_F(UpgradeScreenTest, TheMoneyKeyWorksOnlyInCheatMode) {
    settings->GetCareer().storyTips = 10;
    // Update gives the screen focus so the key arrives; without cheat mode it changes nothing.
    OpenUpgrades()->Update();
    Key(kMoneyKey);
    EXPECT_EQ(settings->GetCareer().storyTips, 10);

    // With cheatmode set to "1", each press of this code adds 100 (10 becomes 110) and refills the
    // money label.
    TPlatform::SetConfig("cheatmode", "1");
    Key(kMoneyKey);
    EXPECT_EQ(settings->GetCareer().storyTips, 110);
    EXPECT_EQ(TextOf("tips"), "<outline size=\"2\" color=\"553D0B\">upgrade_tips110</outline>") << "filled again";
    Key('T');
    EXPECT_EQ(settings->GetCareer().storyTips, 110) << "only F5's code adds money";
}

TEST_F(UpgradeScreenTest, TheMoneyKeyReachesTheScreenAgainAfterAPopupClosed) {
    TPlatform::SetConfig("cheatmode", "1");
    settings->GetCareer().storyTips = 10;
    CUpgradeState* screen = OpenUpgrades();
    screen->Update();
    ClickOn("3.1");
    // Closing the pop-up must return focus to the screen; the Update below is what lets the next
    // key reach it.
    ClickOn("close");
    ASSERT_EQ(Find("UpgradePopupState"), nullptr);
    screen->Update();
    Key(kMoneyKey);
    EXPECT_EQ(settings->GetCareer().storyTips, 110);
}

TEST_F(UpgradeScreenTest, ClickingAnUpgradeOpensItsPopupAndNothingElseDoes) {
    // The title and body are the record's labels; the price is one line in the words of the
    // string table.
    const std::string rows = "<Row><Cell><Data>t31</Data></Cell><Cell><Data>t31</Data></Cell></Row>"
                             "<Row><Cell><Data>b31</Data></Cell><Cell><Data>b31</Data></Cell></Row>"
                             "<Row><Cell><Data>upgrade_cost</Data></Cell><Cell><Data>Price: %1% tips</Data></Cell></Row>";
    const std::string table = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>" + rows + "</Table></Worksheet></Workbook>";
    // Adds a string table mapping the labels to themselves and the cost id to a line whose %1% is
    // replaced by the price.
    strings.AddText(table.data(), table.size());
    OpenUpgrades();
    ClickOn("3.1");
    auto* popup = CUpgradePopupState::Cast(Find("UpgradePopupState"));
    ASSERT_NE(popup, nullptr);
    // The pop-up receives the record with kHandOverSize as the size of its init parameter.
    EXPECT_EQ(popup->GetInitParameter().size, UpgradeRecord::kHandOverSize);
    EXPECT_EQ(popup->GetRecord().key, TString("3.1"));
    EXPECT_EQ(popup->GetRecord().value, 450);
    EXPECT_EQ(TextOf("upgrade_popup_header"), "t31");
    EXPECT_EQ(TextOf("upgrade_popup_body"), "b31");
    EXPECT_EQ(TextOf("upgrade_popup_cost"), "Price: 450 tips");
    ClickOn("close");
    EXPECT_EQ(Find("UpgradePopupState"), nullptr);

    // "9.2" is inactive, "4.0" is not in the catalogue and "12.1" is locked; none of them opens a
    // pop-up, and only the inactive one is checked in the log.
    for (const char* key : {"9.2", "4.0", "12.1"}) {
        Lua(std::string("UpgradeClicked('") + key + "')");
        EXPECT_EQ(Find("UpgradePopupState"), nullptr) << key;
    }
    EXPECT_NE(files.Log().find("upgrade \"9.2\" is not for sale"), std::string::npos);
}

TEST_F(UpgradeScreenTest, HidePopupWindowHidesTheScreensDialog) {
    OpenUpgrades();
    EXPECT_TRUE(Shown("upgrade_dialog"));
    Lua("HidePopupWindow()");
    EXPECT_FALSE(Shown("upgrade_dialog"));
}

TEST_F(UpgradeScreenTest, AClosedScreensFunctionsAreGone) {
    OpenUpgrades();
    // After the close and a tick, the screen's script functions evaluate to nil, so closing the
    // screen removes its Lua globals.
    Velox::CBaseGame::CloseModalWindow("UpgradeStateModalWindow");
    Tick();
    EXPECT_EQ(Eval("DoneClicked"), "nil");
    EXPECT_EQ(Eval("ReInitState"), "nil");
}

}  // namespace

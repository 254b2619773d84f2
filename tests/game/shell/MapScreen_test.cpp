// The map on the game's own script: which levels are buttons and which are markers, the player's
// last level chosen and told about, the style of each button, launching a level, the endless
// shops and starts, the debug keys, and the script's functions once the map is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ScreenTestSupport.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TImage.h"
#include "game/shell/CMapState.h"
#include "game/shell/CUpgradeState.h"

namespace {

// Fixture for the map tests. SetUp writes a probe script at the comic screen's path, so a level
// launch leaves a modal named ComicModalWindow and an entry in ScreenProbe::Openings() that the
// tests can check.
class MapScreenTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        WriteProbeScript("scripts/comicstate.lua", "ComicModalWindow");
    }
    CMapState* OpenMap() {
        Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        CMapState* map = CMapState::GetInstance();
        EXPECT_NE(map, nullptr);
        return map;
    }
    // Button names count shop and level from 1, while the career counts them from 0. Hi_Store 2
    // and Hi_Level 4 therefore choose store3level5Button. Returns null when the child is missing
    // or is not a button.
    TButton* LevelButton(CMapState* map, int shop, int level) {
        return TButton::Cast(map->FindChild(TString::Format("store%dlevel%dButton", shop, level)));
    }
    // Looks only at the map's direct children, not at children of children.
    int CountChildren(CMapState* map, bool (*pick)(TWindow*)) {
        int count = 0;
        for (TWindow* child : map->GetChildren()) count += pick(child) ? 1 : 0;
        return count;
    }
    CareerRecord& Career() { return settings->GetCareer(); }
};

// A marker is an unnamed image drawn with the map/disabled texture. Named images, and buttons with
// that texture, do not count.
bool IsMarker(TWindow* w) {
    const TImage* image = TImage::Cast(w);
    return image && image->GetName().IsEmpty() && image->GetTexture() == TTexture::Get("map/disabled", 0);
}
// rfind from position 0 equal to 0 is a prefix test: the name must begin with "store".
bool IsLevelButton(TWindow* w) {
    return TButton::Cast(w) && std::string(w->GetName().CStr()).rfind("store", 0) == 0;
}

// With only the first level unlocked, one level is a button and the other 49 places are markers,
// 50 in all.
TEST_F(MapScreenTest, AFreshPlayerHasOneCheckedLevelAndFortyNineMarkers) {
    CMapState* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(CountChildren(map, IsLevelButton), 1);
    EXPECT_EQ(CountChildren(map, IsMarker), 49);
    TButton* first = LevelButton(map, 1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsChecked());
    TRect rect;
    first->GetScreenRect(&rect);
    EXPECT_EQ(rect.left, 227);
    EXPECT_EQ(rect.top, 114);
    EXPECT_EQ(TextOf(map, "key_title"), "Shop 1");
    EXPECT_EQ(TextOf(map, "key_sub_title"), "Level 1");
    EXPECT_EQ(TextOf(map, "key_score"), "Best score 0");
    EXPECT_EQ(TextOf(map, "key_status"), "Not yet passed");
    EXPECT_TRUE(ShownIn(map, "story_mode_dialog"));
    EXPECT_TRUE(ShownIn(map, "upgrade_button_shop1"));
    // Story mode shows neither the endless shop buttons nor the endless start.
    for (const char* hidden : {"upgrade_button_shop2", "shop1Button", "shop5Button", "endless_play"})
        EXPECT_FALSE(ShownIn(map, hidden)) << hidden;
    EXPECT_EQ(ModalNames().front(), "MapModalWindow");
}

TEST_F(MapScreenTest, ThePlayersLastLevelIsChosenAndToldAbout) {
    // Indices here count from 0: shop 2, levels 0 to 4 are opened, and the last one chosen is
    // level 4 of shop 2.
    for (int level = 0; level < 5; ++level) Career().SetLevelUnlocked(2, level, true);
    Career().SetShopUnlocked(2, true);
    SetUserInt("Hi_Store", 2);
    SetUserInt("Hi_Level", 4);
    SetUserInt("Level_Score_2_4", 1234);
    // A stored state of 1 is what the map reports as "Goal reached".
    SetUserInt("Level_Score_2_4_state", 1);
    CMapState* map = OpenMap();
    TButton* chosen = LevelButton(map, 3, 5);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->IsChecked());
    EXPECT_FALSE(LevelButton(map, 1, 1)->IsChecked());
    EXPECT_EQ(TextOf(map, "key_title"), "Shop 3");
    EXPECT_EQ(TextOf(map, "key_sub_title"), "Level 5");
    EXPECT_EQ(TextOf(map, "key_score"), "Best score 1234");
    EXPECT_EQ(TextOf(map, "key_status"), "Goal reached");
    EXPECT_EQ(Career().currentShop, 2);
    EXPECT_EQ(Career().currentLevel, 4);
    EXPECT_TRUE(ShownIn(map, "upgrade_button_shop3"));
}

TEST_F(MapScreenTest, EachButtonTakesTheStyleOfItsLevelsState) {
    struct Case {
        int state;
        const char* picture;
        const char* status;
    } cases[] = {{0, "map/level_incomplete", "Not yet passed"},
                 {1, "map/level_complete", "Goal reached"},
                 {2, "map/level_expert", "Expert goal reached"},
                 {7, "map/level_incomplete", "Not yet passed"}};
    // Level i of shop 0 gets cases[i].state. The unknown state 7 falls back to the look and text
    // of state 0.
    for (int level = 0; level < 4; ++level) {
        Career().SetLevelUnlocked(0, level, true);
        SetUserInt("Level_Score_0_" + std::to_string(level) + "_state", cases[level].state);
    }
    CMapState* map = OpenMap();
    for (int level = 0; level < 4; ++level) {
        TButton* button = LevelButton(map, 1, level + 1);
        ASSERT_NE(button, nullptr);
        // image0 is the picture the button shows while unchecked, the one that tells the level's
        // state.
        const TImage* off = TImage::Cast(button->FindChild("image0"));
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(off->GetTexture(), TTexture::Get(cases[level].picture, 0)) << cases[level].state;
        // Choosing it by a click tells its state.
        TRect rect;
        button->GetScreenRect(&rect);
        // Clicking 2 pixels inside the top-left corner keeps the click on this button rather than
        // on a neighbour.
        Click(rect.left + 2, rect.top + 2);
        EXPECT_TRUE(button->IsChecked());
        EXPECT_EQ(TextOf(map, "key_status"), cases[level].status) << cases[level].state;
        // currentLevel counts from 0, so it matches the loop index, not the button's number.
        EXPECT_EQ(Career().currentLevel, level);
    }
    // After four clicks only the last button clicked may stay checked.
    EXPECT_EQ(int(std::count_if(map->GetChildren().begin(), map->GetChildren().end(),
                                [](TWindow* w) { return IsLevelButton(w) && TButton::Cast(w)->IsChecked(); })),
              1)
        << "the level buttons form one radio group";
}

// A shop index of 7 is out of range, so LaunchLevel plays shop 0, level 0 instead.
TEST_F(MapScreenTest, LaunchLevelWithAShopOutOfRangePlaysTheFirstLevel) {
    CMapState* map = OpenMap();
    Career().currentShop = 7;
    Career().currentLevel = 3;
    Lua("LaunchLevel()");
    EXPECT_EQ(Career().currentShop, 0);
    EXPECT_EQ(Career().currentLevel, 0);
    // Counter 0 gets the level's number counted from 1 across shops. Shop 0, level 0 gives 1 here;
    // shop 3, level 6 gives 37 below.
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(0), 1);
    // The launch closes the map's modal and opens the comic with a one-byte hand-over and no play
    // parameters.
    EXPECT_TRUE(manager->IsClosed(map->GetParentModal()));
    ASSERT_FALSE(ModalNames().empty());
    EXPECT_EQ(ModalNames().front(), "ComicModalWindow");
    ASSERT_EQ(ScreenProbe::Openings().size(), 1u);
    EXPECT_EQ(ScreenProbe::Openings()[0].size, 1u);
    EXPECT_FALSE(ScreenProbe::Openings()[0].hasParams);
}

TEST_F(MapScreenTest, LaunchLevelRecordsTheLevelsNumber) {
    Career().SetLevelUnlocked(3, 6, true);
    SetUserInt("Hi_Store", 3);
    SetUserInt("Hi_Level", 6);
    OpenMap();
    Lua("LaunchLevel()");
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(0), 37);
}

// Mode 2 is an endless mode. Shops 0 and 1 are open, so only the first two shop buttons appear,
// and neither level buttons nor markers are made.
TEST_F(MapScreenTest, TheEndlessModesShowTheOpenShopsButtons) {
    Career().SetShopUnlocked(1, true);
    settings->SetCurrentGameMode(2);
    CMapState* map = OpenMap();
    EXPECT_TRUE(ShownIn(map, "shop1Button"));
    EXPECT_TRUE(ShownIn(map, "shop2Button"));
    EXPECT_TRUE(ShownIn(map, "endless_play"));
    for (const char* hidden : {"shop3Button", "shop4Button", "shop5Button", "story_mode_dialog", "upgrade_button_shop1"})
        EXPECT_FALSE(ShownIn(map, hidden)) << hidden;
    EXPECT_EQ(CountChildren(map, IsLevelButton), 0);
    EXPECT_EQ(CountChildren(map, IsMarker), 0);
}

// A player choosing an endless shop looks for it on the map: its button stands at the shop's house,
// which the map draws at the end of the shop's stretch of the path. It lies nearer that shop's
// last level than any other shop's, and close to it.
TEST_F(MapScreenTest, EachEndlessShopsButtonStandsAtItsShopsHouse) {
    // A limit in screen pixels between the button's middle and the position of its shop's last
    // level.
    constexpr double kCloseToItsHouse = 90.0;
    for (int shop = 0; shop < CMapState::kShops; ++shop) Career().SetShopUnlocked(shop, true);
    settings->SetCurrentGameMode(1);
    CMapState* map = OpenMap();
    for (int shop = 0; shop < CMapState::kShops; ++shop) {
        const std::string name = "shop" + std::to_string(shop + 1) + "Button";
        TWindow* button = map->FindChild(name.c_str());
        ASSERT_NE(button, nullptr) << name;
        TRect rect;
        button->GetScreenRect(&rect);
        // Integer halves: a rect from 10 to 21 gives a middle at 15.
        const TPoint middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        const auto distance = [&](int toShop) {
            const TPoint last = CMapState::LevelPosition(toShop, CMapState::kLevels - 1);
            return std::hypot(double(last.x - middle.x), double(last.y - middle.y));
        };
        EXPECT_LT(distance(shop), kCloseToItsHouse) << name << " at (" << middle.x << ", " << middle.y << ")";
        for (int other = 0; other < CMapState::kShops; ++other) {
            if (other == shop) continue;
            // Checks every other shop, so a button placed between two houses fails even when it is
            // inside the limit.
            EXPECT_LT(distance(shop), distance(other)) << name << " lies nearer shop " << other + 1;
        }
    }
}

TEST_F(MapScreenTest, OnlyTheEndlessModesHaveTheEndlessStart) {
    // In story mode it would start the chosen level as an endless day, clearing the bought upgrades.
    for (int mode = 0; mode < 4; ++mode) {
        settings->SetCurrentGameMode(mode);
        CMapState* map = OpenMap();
        EXPECT_EQ(ShownIn(map, "endless_play"), mode != 0) << "mode " << mode;
        // Each map is closed and ticked away, so the next OpenMap builds a fresh map in the new
        // mode.
        Velox::CBaseGame::CloseModalWindow("MapModalWindow");
        Tick();
    }
}

// SetEndlessLevel takes the shop counted from 1: 4 gives currentShop 3 and level 0.
TEST_F(MapScreenTest, SetEndlessLevelTakesOnlyTheFiveShops) {
    OpenMap();
    Lua("SetEndlessLevel(4)");
    EXPECT_EQ(Career().currentShop, 3);
    EXPECT_EQ(Career().currentLevel, 0);
    // Each refused value leaves the earlier choice of shop 3 in place.
    for (const char* refused : {"0", "6", "-1"}) {
        Lua(std::string("SetEndlessLevel(") + refused + ")");
        EXPECT_EQ(Career().currentShop, 3) << refused;
    }
    // The log names the refused shop and the accepted range 1..5.
    EXPECT_NE(files.Log().find("SetEndlessLevel: shop 6 is not one of 1..5"), std::string::npos);
}

// With the tutorial seen, an endless start goes straight to the chosen shop.
TEST_F(MapScreenTest, AnEndlessStartAfterTheTutorialPlaysTheChosenShop) {
    SetUserInt("TUTORIAL_SEEN", 1);
    SetUserInt("Upgrade_2_1_3.1", 1);
    Career().endlessTips = 500;
    OpenMap();
    // SetEndlessLevel(2) chooses shop index 1, and StartEndlessLevel(2) switches to mode 2.
    Lua("SetEndlessLevel(2)");
    Lua("StartEndlessLevel(2)");
    EXPECT_EQ(settings->GetCurrentGameMode(), 2);
    // The seeded upgrade value and the endless tips are both reset to 0 by the start.
    EXPECT_EQ(UserInt("Upgrade_2_1_3.1"), 0) << "the shop's upgrades start afresh";
    EXPECT_EQ(Career().endlessTips, 0);
    ASSERT_EQ(ScreenProbe::Openings().size(), 2u);
    const ScreenOpening& play = ScreenProbe::Openings()[0];
    EXPECT_EQ(play.script, "scripts/playstate.lua");
    EXPECT_EQ(play.size, PlayStateParams::kHandOverSize);
    ASSERT_TRUE(play.hasParams);
    EXPECT_EQ(play.params.shopIndex, 1);
    EXPECT_EQ(play.params.levelIndex, 0);
    // In mode 2 the hand-over carries difficulty 1.
    EXPECT_EQ(play.params.difficulty, 1);
    EXPECT_EQ(play.params.endToComic, 0);
    const ScreenOpening& intro = ScreenProbe::Openings()[1];
    EXPECT_EQ(intro.script, "scripts/introstate.lua");
    EXPECT_EQ(intro.size, 0u);
    EXPECT_FALSE(intro.hasParams);
    // Modal names run from the top of the stack down: the intro over the play screen over an
    // unnamed bottom modal.
    EXPECT_EQ(ModalNames(), (std::vector<std::string>{"IntroModalWindow", "PlayStateModalWindow", ""}));
}

// The tutorial is not marked seen here, so the endless choice is set aside.
TEST_F(MapScreenTest, AnEndlessStartBeforeTheTutorialPlaysTheFirstStoryLevelFirst) {
    settings->SetCurrentGameMode(3);
    OpenMap();
    Lua("SetEndlessLevel(3)");
    Lua("StartEndlessLevel(2)");
    // The first story level is played first: mode 0, shop 0, level 0, with the day set to end into
    // the comic.
    EXPECT_EQ(settings->GetCurrentGameMode(), 0);
    EXPECT_EQ(Career().currentShop, 0);
    EXPECT_EQ(Career().currentLevel, 0);
    ASSERT_EQ(ScreenProbe::Openings().size(), 2u);
    const ScreenOpening& play = ScreenProbe::Openings()[0];
    ASSERT_TRUE(play.hasParams);
    EXPECT_EQ(play.params.shopIndex, 0);
    EXPECT_EQ(play.params.levelIndex, 0);
    EXPECT_EQ(play.params.difficulty, 0);
    EXPECT_EQ(play.params.endToComic, 1);
    // The day ends into the comic screen with 1 + 2: the medium endless start.
    EXPECT_EQ(play.params.comicCode, 1);
    EXPECT_EQ(ScreenProbe::Openings()[1].size, 1u);
}

// Turns on cheat mode and shows the map before a note opens over it.
TEST_F(MapScreenTest, TheDebugKeysReachTheMapAgainAfterANoteOverItClosed) {
    TPlatform::SetConfig("cheatmode", "1");
    CMapState* map = OpenMap();
    map->Update();
    // The note is pushed and popped between two updates, so the key arrives with the map on top
    // again.
    auto* note = new TModalWindow;
    note->SetSize(200, 100);
    manager->PushModal(note);
    manager->PopModal();
    map->Update();
    Send(Event(kEventKeyDown, 0, 0, '3'));
    EXPECT_TRUE(Career().IsShopUnlocked(2));
}

// Without cheat mode, the '3' key leaves shop 2 locked and the map open.
TEST_F(MapScreenTest, TheDebugKeysActOnlyInCheatMode) {
    OpenMap()->Update();
    Send(Event(kEventKeyDown, 0, 0, '3'));
    EXPECT_FALSE(Career().IsShopUnlocked(2));
    EXPECT_EQ(ModalNames().front(), "MapModalWindow");

    TPlatform::SetConfig("cheatmode", "1");
    Send(Event(kEventKeyDown, 0, 0, '3'));
    EXPECT_TRUE(Career().IsShopUnlocked(2));
    // In cheat mode, '3' opens shop 2, unlocks its levels 0 to 9, sets the current level to 11 and
    // closes the map.
    for (int level = 0; level < 10; ++level) EXPECT_TRUE(Career().IsLevelUnlocked(2, level)) << level;
    EXPECT_EQ(Career().currentShop, 2);
    EXPECT_EQ(Career().currentLevel, 11);
    EXPECT_EQ(UserInt("Hi_Store"), 2);
    EXPECT_EQ(UserInt("Hi_Level"), 11);
    EXPECT_NE(ModalNames().front(), "MapModalWindow");

    OpenMap()->Update();
    // 'e' sets the stored state of shop 4, level 9 to 2, which the map shows as an expert goal
    // reached.
    Send(Event(kEventKeyDown, 0, 0, 'e'));
    EXPECT_EQ(UserInt("Level_Score_4_9_state"), 2);
    EXPECT_NE(ModalNames().front(), "MapModalWindow");
}

// Done on a shop's upgrades browsed from the map leads back to that very map, as the player left
// it: no second map over it, the level chosen still chosen, the menu's music playing again.
TEST_F(MapScreenTest, TheUpgradesBrowsedFromTheMapLeadBackToIt) {
    // The upgrade screen needs its window type registered, its shipped script, and its upgrade and
    // first-shop data.
    ASSERT_TRUE(manager->RegisterWindowType("UpgradeState", CUpgradeState::GetCreateFunction()));
    WriteAsset("scripts/upgradestate.lua", ReadShippedAsset("scripts/upgradestate.lua"));
    for (const char* data : {"data/upgrades.xml", "data/shop_1.xml"}) WriteAsset(data, ReadShippedAsset(data));
    for (int level = 0; level < 3; ++level) Career().SetLevelUnlocked(0, level, true);
    CMapState* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->Update();
    // Clicks the window's middle, then ticks so the click's effects, such as opened or closed
    // modals, take place.
    const auto clickOn = [&](TWindow* window) {
        ASSERT_NE(window, nullptr);
        TRect rect;
        window->GetScreenRect(&rect);
        Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Tick();
    };
    clickOn(LevelButton(map, 1, 3));
    ASSERT_EQ(TextOf(map, "key_sub_title"), "Level 3");
    // The stack as the player left it; each trip must bring back exactly this stack.
    const std::vector<std::string> stack = ModalNames();
    // Three trips are made, so an extra map left by any trip would show in the stack comparison.
    for (int trip = 1; trip <= 3; ++trip) {
        clickOn(map->FindChild("upgrade_button_shop1"));
        ASSERT_EQ(ModalNames().front(), "UpgradeStateModalWindow") << trip;
        EXPECT_EQ(Velox::CBaseGame::GetMusicName(), TString("audio/music/upgrade.ogg")) << trip;
        Lua("DoneClicked()");
        Tick();
        EXPECT_EQ(ModalNames(), stack) << trip;
        EXPECT_EQ(CMapState::GetInstance(), map) << trip;
        EXPECT_EQ(Velox::CBaseGame::GetMusicName(), TString("audio/music/menu.ogg")) << trip;
    }
    EXPECT_EQ(TextOf(map, "key_sub_title"), "Level 3");
    EXPECT_EQ(Career().currentShop, 0);
    EXPECT_EQ(Career().currentLevel, 2);
    EXPECT_TRUE(LevelButton(map, 1, 3)->IsChecked());
}

// The launch closes the map, and the tick lets it be destroyed.
TEST_F(MapScreenTest, TheScriptsFunctionsFailCleanlyOnceTheMapIsGone) {
    OpenMap();
    Lua("LaunchLevel()");
    Tick();
    EXPECT_EQ(CMapState::GetInstance(), nullptr);
    // Once the map is gone, the script's LaunchLevel function no longer exists in Lua.
    EXPECT_EQ(Eval("LaunchLevel"), "nil");
    // Calling it now is a Lua error that is logged, and no second comic screen opens.
    Lua("LaunchLevel()");
    EXPECT_NE(files.Log().find("Lua error"), std::string::npos);
    EXPECT_EQ(ScreenProbe::Openings().size(), 1u) << "only the first launch opened the comic";
    // A level button's action outliving the map selects nothing.
    CMapState::MapAction(3, 4).Perform(nullptr);
    EXPECT_EQ(Career().currentShop, 0);
    EXPECT_EQ(Career().currentLevel, 0);
}

}  // namespace

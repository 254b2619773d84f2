/*
 * Tests the play screen as the game's window script opens it: what it shows and hides, who holds
 * the keyboard, pausing by Escape, by script and by losing focus, the debug keys, the tutorial,
 * hidden buttons, and the fallbacks when child windows or handed-over parameters are missing. The
 * second group checks what the floor builder puts on the floor: clock, scoreboard, endless stars
 * and bought upgrades. Every test opens a day through the fixture's Open. A test that opens more
 * than one day closes "PlayStateModalWindow" and Ticks in between, so CPlayState::GetInstance() is
 * null before the next Open.
 */
#include "game/shopfloor/CPlayState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CTextObject.h"
#include "framework/ui/TText.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// Counts Start calls into an int the test owns. That int must outlive every tutorial the factory
// makes.
class RecordingTutorial : public CDayTutorial {
public:
    explicit RecordingTutorial(int& starts) : starts_(starts) {}
    void Start() override { ++starts_; }

private:
    int& starts_;
};

TEST_F(PlayScreenTest, TheScriptMakesTheDayHandedOverAndHidesWhatTheDayDoesNotShow) {
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetParams().levelIndex, 1);
    ASSERT_NE(play->GetLevel(), nullptr);
    // Level index 1 is the fixture shop's second level, whose goal is 200.
    EXPECT_EQ(play->GetLevel()->GetGoal(), 200) << "the second level of the fixture shop";
    EXPECT_EQ(play->GetParentModal()->GetName(), TString("PlayStateModalWindow"));
    EXPECT_FALSE(Shown("pause_dialog"));
    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_FALSE(Shown("endlessUpgradeButton"));
    EXPECT_FALSE(Shown("endlessUpgradeButton_disabled"));
    EXPECT_TRUE(Shown("pauseButton"));
    // The screen registers these Lua globals while it is open; a later test finds them nil after
    // it closes.
    EXPECT_EQ(Eval("type(SetPauseState)"), "function");
    EXPECT_EQ(Eval("type(CheckEndlessUpgrades)"), "function");
}

TEST_F(PlayScreenTest, TheFirstUpdateGivesTheScreenTheKeyboard) {
    CPlayState* play = Open(0, 1);
    // Right after Open, the screen does not yet have the keyboard. Only its first Update takes it.
    EXPECT_NE(manager->GetFocusWindow(), play);
    play->Update();
    EXPECT_EQ(manager->GetFocusWindow(), play);
    manager->SetFocusWindow(root);
    play->Update();
    EXPECT_EQ(manager->GetFocusWindow(), root) << "only the first update takes the focus";
}

TEST_F(PlayScreenTest, AWindowClosedOverTheDayGivesTheKeyboardBackToTheScreen) {
    // The intro closes through a posted message after its button resumed the day: the pop then
    // hands the keyboard back to the day, which had it before the window opened over it.
    WriteAsset("scripts/overtheday.lua", "MakeDialog{ name = 'OverTheDay', Window{ name = 'note' } }");
    // Cheat mode is on, so the closing 'w' acts as the win key and proves that keys reach the day
    // again.
    TPlatform::SetConfig("cheatmode", "1");
    CPlayState* play = Open(0, 1);
    play->Update();
    Velox::CBaseGame::OpenModalWindow("scripts/overtheday.lua", 0);
    EXPECT_NE(manager->GetFocusWindow(), play);
    // The day is resumed before the window closes, as the intro's button does. The close is
    // posted, so the focus comes back only after Tick.
    play->SetPauseState(false, false);
    Velox::CBaseGame::CloseModalWindow("OverTheDay");
    Tick();
    EXPECT_EQ(manager->GetFocusWindow(), play);
    play->Update();
    EXPECT_EQ(manager->GetFocusWindow(), play);
    // The first Escape pauses and the second resumes, so the 'w' that follows goes to the day and
    // not to the dialog.
    Key(27);
    EXPECT_TRUE(Shown("pause_dialog"));
    Key(27);
    Key('w');
    EXPECT_TRUE(play->GetLevel()->HasDayEnded()) << "the win key reaches the day";
}

TEST_F(PlayScreenTest, EscapeOpensThePauseDialogAndEscapeAgainResumesTheDay) {
    CPlayState* play = Open(0, 1);
    play->Update();
    const uint32_t before = play->GetFloorTime();
    Key(27);
    EXPECT_TRUE(Shown("pause_dialog"));
    EXPECT_TRUE(play->paused);
    EXPECT_TRUE(Velox::CBaseGame::GetChangedFlag());
    play->Update();
    EXPECT_EQ(play->GetFloorTime(), before) << "the floor clock holds while paused";
    Key(27);
    EXPECT_FALSE(Shown("pause_dialog"));
    EXPECT_FALSE(play->paused);
    EXPECT_EQ(manager->GetFocusWindow(), play);
    play->Update();
    // One unpaused Update advances the floor clock by its 16 ms step.
    EXPECT_EQ(play->GetFloorTime(), before + 16);
}

// The lesson's dialog and the pause dialog would lie on each other: the lesson waits hidden.
TEST_F(PlayScreenTest, TheLessonShownWaitsHiddenWhileTheDayIsPaused) {
    CPlayState* play = Open(0, 1);
    play->Update();
    TWindow* lesson = root->FindChild("tutorial_dialog");
    ASSERT_NE(lesson, nullptr);
    // The lesson is made visible directly, as if a tutorial step had shown it.
    lesson->SetWindowFlags(lesson->GetWindowFlags() | kWindowVisible);
    Key(27);
    EXPECT_TRUE(Shown("pause_dialog"));
    EXPECT_FALSE(Shown("tutorial_dialog"));
    Key(27);
    EXPECT_FALSE(Shown("pause_dialog"));
    EXPECT_TRUE(Shown("tutorial_dialog"));
    lesson->SetWindowFlags(lesson->GetWindowFlags() & ~kWindowVisible);
    // Pausing and resuming again with the lesson hidden leaves it hidden: only a lesson shown at
    // pause time is brought back.
    Key(27);
    Key(27);
    EXPECT_FALSE(Shown("tutorial_dialog")) << "no lesson shown, none comes back";
}

TEST_F(PlayScreenTest, EscapeDoesNothingWhileAScriptHoldsTheDayPaused) {
    CPlayState* play = Open(0, 1);
    play->Update();
    // While a script holds the pause, Escape neither shows the dialog nor resumes. Once the script
    // resumes, the keyboard returns to the screen.
    Lua("SetPauseState(true, false)");
    ASSERT_TRUE(play->paused);
    for (int press = 0; press < 3; ++press) {
        Key(27);
        EXPECT_FALSE(Shown("pause_dialog")) << "press " << press;
        EXPECT_TRUE(play->paused);
    }
    Lua("SetPauseState(false, false)");
    EXPECT_FALSE(play->paused);
    EXPECT_EQ(manager->GetFocusWindow(), play);
}

TEST_F(PlayScreenTest, LosingTheApplicationsFocusPausesTheDayUntilThePlayerResumes) {
    CPlayState* play = Open(0, 1);
    play->Update();
    PauseDayOnDeactivation(Event(kEventActivation, 0, 0, 0));
    EXPECT_TRUE(Shown("pause_dialog"));
    EXPECT_TRUE(play->paused);
    // The second activation event leaves both the pause and the dialog. Only the player's Escape,
    // here sent through the script's SendEscKey, resumes the day.
    PauseDayOnDeactivation(Event(kEventActivation, 0, 0, 1));
    EXPECT_TRUE(Shown("pause_dialog")) << "coming back leaves the dialog up";
    EXPECT_TRUE(play->paused);
    EXPECT_EQ(Eval("SendEscKey(27)"), "true");
    EXPECT_FALSE(play->paused);
}

TEST_F(PlayScreenTest, DebugKeysActOnlyInCheatModeAndOnlyWhereTheModeHasThem) {
    // Each row gives the cheat setting, the game mode, the key, the expected money, the change in
    // tips and whether the day ended. Every row expects HandleKey to return true, even when the
    // key does nothing.
    struct Case {
        bool cheat;
        int mode;
        uint8_t key;
        int money;
        int tips;
        bool ended;
    };
    // Story goal 100 and expert 150 (level 1); the endless fixture's first goal is 100.
    const Case cases[] = {
        {false, 0, 'w', 0, 0, false},   {true, 0, 'w', 100, 0, true},   {true, 0, 'l', 0, 0, true},
        {true, 0, 'e', 150, 15, true},  {true, 0, '=', 50, 0, false},   {true, 0, 't', 0, 1000, false},
        {true, 0, 'c', 0, 0, false},    {true, 2, 'l', 0, 0, false},    {true, 2, 'e', 0, 0, false},
        {true, 2, '=', 50, 0, false},   {true, 2, 'x', 0, 0, false},    {false, 2, 't', 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key ") + char(c.key) + " mode " + std::to_string(c.mode) +
                     (c.cheat ? " cheat" : ""));
        // Set before each Open. In mode 0 with cheats on, 'w' pays the goal and ends the day, 'l'
        // ends it unpaid, and 'e' pays 150 plus 15 tips. In mode 2, only '=' acts.
        TPlatform::SetConfig("cheatmode", c.cheat ? "1" : "0");
        CPlayState* play = Open(0, 0, c.mode);
        ASSERT_NE(play, nullptr);
        CLevel& level = *play->GetLevel();
        const int tipsBefore = level.GetTips();
        EXPECT_TRUE(play->HandleKey(c.key));
        EXPECT_EQ(level.GetMoney(), c.money);
        EXPECT_EQ(level.GetTips() - tipsBefore, c.tips);
        EXPECT_EQ(level.HasDayEnded(), c.ended);
        // Closes the screen and Ticks so the posted close runs. The assert then confirms the next
        // case starts a fresh screen.
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
        ASSERT_EQ(CPlayState::GetInstance(), nullptr);
    }
}

TEST_F(PlayScreenTest, EndlessWTakesTheNextIncrementAndCLosesAStar) {
    TPlatform::SetConfig("cheatmode", "1");
    // Endless mode 2 at difficulty 2 starts with three stars. The first 'w' pays the goal of 100,
    // and each later 'w' adds goalIncrement.
    CPlayState* play = Open(0, 0, 2, 2);
    CLevel& level = *play->GetLevel();
    ASSERT_EQ(level.GetFloor().stars.size(), 3u);
    play->HandleKey('w');
    EXPECT_EQ(level.GetMoney(), 100) << "no increment yet: the goal itself";
    const int increment = level.GetDefinition().goalIncrement;
    ASSERT_GT(increment, 0);
    play->HandleKey('w');
    EXPECT_EQ(level.GetMoney(), 100 + increment);
    play->HandleKey('c');
    play->HandleKey('c');
    EXPECT_FALSE(level.HasDayEnded());
    // The third 'c' removes the last of the three stars, and that ends the day.
    play->HandleKey('c');
    EXPECT_TRUE(level.HasDayEnded()) << "the third star lost at difficulty 2 ends the day";
}

TEST_F(PlayScreenTest, OnlyTheFirstStoryLevelOfTheFirstShopHasATutorial) {
    int starts = 0;
    CPlayState::SetTutorialFactory([&starts] { return std::make_unique<RecordingTutorial>(starts); });
    struct Case {
        int level;
        int mode;
        bool tutorial;
    };
    // Only level 0 in mode 0 gets a tutorial. The counter is reset after Open, so only the
    // script's StartTutorial call is counted.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        CPlayState* play = Open(0, c.level, c.mode);
        EXPECT_EQ(play->GetTutorial() != nullptr, c.tutorial) << "level " << c.level << " mode " << c.mode;
        starts = 0;
        Lua("StartTutorial()");
        EXPECT_EQ(starts, c.tutorial ? 1 : 0);
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
    }
}

TEST_F(PlayScreenTest, HiddenButtonsWhileDraggingFollowTheMode) {
    CPlayState* story = Open(0, 1);
    story->SetButtonsHidden(true);
    EXPECT_FALSE(Shown("pauseButton"));
    story->SetButtonsHidden(false);
    EXPECT_TRUE(Shown("pauseButton"));
    EXPECT_FALSE(Shown("endlessUpgradeButton")) << "story mode never shows the upgrade button";
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();

    // In mode 1 the upgrade button is shown. SetButtonsHidden hides it together with the pause
    // button and shows both again afterwards.
    CPlayState* endless = Open(0, 0, 1);
    EXPECT_TRUE(Shown("endlessUpgradeButton"));
    endless->SetButtonsHidden(true);
    EXPECT_FALSE(Shown("pauseButton"));
    EXPECT_FALSE(Shown("endlessUpgradeButton"));
    endless->SetButtonsHidden(false);
    EXPECT_TRUE(Shown("endlessUpgradeButton"));
}

TEST_F(PlayScreenTest, AScreenWithoutItsChildWindowsLogsAndRunsOn) {
    // The dialog holds only the PlayState window. Each missing window is logged by name when it is
    // looked up, and Escape still pauses the day.
    WriteAsset("scripts/bare.lua", "MakeDialog{ name = 'PlayStateModalWindow', PlayState{ name = 'PlayState' } }");
    PlayStateParams params;
    Velox::CBaseGame::OpenModalWindow("scripts/bare.lua", PlayStateParams::kHandOverSize, params);
    CPlayState* play = CPlayState::GetInstance();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(log.Has("PlayState: the screen has no window \"pause_dialog\""));
    play->Update();
    Key(27);
    EXPECT_TRUE(play->paused) << "the day pauses even without a dialog to show";
    play->SetButtonsHidden(true);
    EXPECT_TRUE(log.Has("PlayState: the screen has no window \"pauseButton\""));
}

// With no parameters handed over, the screen plays the career's currentLevel at difficulty 0. The
// log counts from 1, so level index 1 is logged as "level 2".
TEST_F(PlayScreenTest, WithoutAHandedOverDayTheCareersDayIsPlayed) {
    FloorSettings::Get().GetCareer().currentLevel = 1;
    manager->RunScript(root, "scripts/playstate.lua");
    CPlayState* play = CPlayState::GetInstance();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetParams().levelIndex, 1);
    EXPECT_EQ(play->GetParams().difficulty, 0);
    EXPECT_EQ(play->GetParams().endToComic, 0);
    EXPECT_TRUE(log.Has("PlayState: no day was handed over; playing shop 1 level 2"));
}

TEST_F(PlayScreenTest, TheScreensFunctionsAreGoneWithTheScreen) {
    Open(0, 1);
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    ASSERT_EQ(CPlayState::GetInstance(), nullptr);
    EXPECT_EQ(Eval("SetPauseState"), "nil");
    EXPECT_EQ(Eval("SendEscKey"), "nil");
    EXPECT_EQ(Eval("CheckEndlessUpgrades"), "nil");
    // SetPauseState is nil by now, so pcall reports an error instead of calling into the closed
    // screen.
    EXPECT_EQ(Eval("pcall(SetPauseState, true, false)"), "false") << "a stale call is a script error, not a crash";
}

}  // namespace

namespace {

// The game's builder, noting when the stations are asked to take bought upgrades.
class UpgradeNotingBuilder : public CShopFloorBuilder {
public:
    // Only counts the calls to ApplyUpgrades and does none of its work. The plants and tips still
    // arrive in the upgrade test, so they do not depend on ApplyUpgrades.
    explicit UpgradeNotingBuilder(int& upgrades) : upgrades_(upgrades) {}
    void ApplyUpgrades(CLevel&) override { ++upgrades_; }

private:
    int& upgrades_;
};

TEST_F(PlayScreenTest, TheGamesBuilderPutsTheBoardAndTheClockOnTheFloor) {
    // The fixture shop names board 3.
    std::string boards = ProjectFile("assets/data/scoreboard.xml");
    // Six is the length of `id="1"`, so only the first board's id is swapped for 3.
    boards.replace(boards.find("id=\"1\""), 6, "id=\"3\"");
    WriteAsset("data/scoreboard.xml", boards);
    CPlayState* play = Open(0, 1);
    CLevel& level = *play->GetLevel();
    CClockObject* clock = CClockObject::GetInstance();
    ASSERT_NE(clock, nullptr);
    // The fixture's day lasts 150000 ms, and the clock stands at 740,60.
    EXPECT_EQ(clock->GetTotalMs(), 150000);
    EXPECT_EQ(clock->position, TVec2(740.0f, 60.0f));
    CScoreBoardObject* board = level.GetFloor().scoreboard;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetGoalText(), nullptr);
    EXPECT_EQ(board->GetGoalText()->GetTextWindow()->GetText(),
              TString("<outline size=\"1\" color=\"444444\">goal $200</outline>"));
    EXPECT_EQ(board->GetMoneyText()->GetTextWindow()->GetText(),
              TString("<outline size=\"1\" color=\"444444\">$0</outline>"));
    // The floor's object list holds both the clock and the board, so both are updated and drawn
    // with the floor.
    for (Velox::CObject* object : {static_cast<Velox::CObject*>(clock), static_cast<Velox::CObject*>(board)}) {
        const auto& held = play->objects->GetObjects();
        EXPECT_NE(std::find(held.begin(), held.end(), object), held.end());
    }
    // A story day has no stars.
    EXPECT_TRUE(level.GetFloor().stars.empty());
}

TEST_F(PlayScreenTest, AnEndlessFloorHasItsStarsByDifficulty) {
    // The star picture is written once before the loop, so all three Opens find it. Its half size
    // of 5,6 takes the top-left corner to the centre.
    WritePicture("ui/star", 10, 12, {255, 220, 0, 255});
    for (int difficulty : {0, 1, 2}) {
        CPlayState* play = Open(0, 0, 1, difficulty);
        const std::vector<Velox::CObject*>& stars = play->GetLevel()->GetFloor().stars;
        // Five stars, less one for each difficulty step: 5, 4 and 3.
        EXPECT_EQ(int(stars.size()), 5 - difficulty);
        ASSERT_FALSE(stars.empty());
        EXPECT_EQ(stars[1]->position, TVec2(635.0f, 31.0f)) << "top-left at 630,25; placed by its centre";
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
    }
}

TEST_F(PlayScreenTest, AfterTheUpgradeScreenTheFloorTakesWhatWasBought) {
    std::string shop = FloorFixture("shop_endless.xml");
    const std::string plain = "<background image=\"floor/wall\" floor=\"floor/plain\"/>";
    // Swaps the plain background for one holding a plants upgrade keyed "2.0", which the test
    // later owns.
    shop.replace(shop.find(plain), plain.size(),
                 "<background image=\"floor/wall\" floor=\"floor/plain\">"
                 "<plants_upgrade key=\"2.0\" asset=\"floor/plants\"/></background>");
    WriteAsset("data/shop_1_endless.xml", shop);
    int upgrades = 0;
    CPlayState::SetFloorBuilderFactory([&upgrades] { return std::make_unique<UpgradeNotingBuilder>(upgrades); });
    CPlayState* play = Open(0, 0, 1);
    EXPECT_EQ(play->GetFloorSprite()->GetChildren().size(), 1u) << "no plants yet";
    settings->Own("2.0");
    // After CheckEndlessUpgrades, the career's endless tips become the level's tips and the
    // scoreboard's tips text.
    FloorSettings::Get().GetCareer().endlessTips = 40;
    Lua("CheckEndlessUpgrades()");
    EXPECT_EQ(play->GetLevel()->GetTips(), 40);
    EXPECT_EQ(play->GetLevel()->GetFloor().scoreboard->GetTipsText()->GetTextWindow()->GetText(),
              TString("<outline size=\"1\" color=\"444444\">40</outline>"));
    EXPECT_EQ(play->GetFloorSprite()->GetChildren().size(), 2u) << "the plants bought";
    // One CheckEndlessUpgrades call leads to exactly one ApplyUpgrades call on the builder.
    EXPECT_EQ(upgrades, 1);
}

}  // namespace

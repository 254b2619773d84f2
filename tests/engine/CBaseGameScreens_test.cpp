// Screens made by window scripts, as the game makes them: a script hands an integer to the screen
// it makes next, and the base game opens a screen's script in a modal window of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/CBaseGame.h"
#include "engine/CBaseState.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace {

using Velox::CBaseGame;
using Velox::CBaseState;

// Its own Create function serves as its type key, and IsKindOf accepts that key, which lets
// Screen() tell these screens apart from other windows.
class ScriptedScreen : public CBaseState {
public:
    static TWindow* Create() { return new ScriptedScreen; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == &Create || CBaseState::IsKindOf(key); }
    void Update() override { CBaseState::Update(); }
};

// A plain record handed to a screen as a sized block.
struct LevelRecord {
    int shop;
    int level;
};

class ScriptedScreensTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        // The game is built on the script's Lua state, so scripts run here can call
        // SetInitParameter.
        game = std::make_unique<CBaseGame>(script->GetState());
        ASSERT_TRUE(manager->RegisterWindowType("ScriptedScreen", &ScriptedScreen::Create));
        WriteAsset("scripts/level.lua", "ScriptedScreen{ name = 'level', w = 800, h = 600 }()");
    }
    void TearDown() override {
        // The game goes first, before the script state and window manager it was built on are torn
        // down by the base fixture.
        game.reset();
        ScriptedWindowTest::TearDown();
    }
    const CBaseState* Screen(const char* name) {
        TWindow* w = root->FindChild(name);
        // Null when there is no child of that name or the child is not a ScriptedScreen.
        return w && w->IsKindOf(&ScriptedScreen::Create) ? static_cast<CBaseState*>(w) : nullptr;
    }

    std::unique_ptr<CBaseGame> game;
};

TEST_F(ScriptedScreensTest, AnIntegerFromTheScriptGoesToTheNextScreenItMakesOnly) {
    // The integer is taken by the first screen made after the call, so 'second' finds size 0.
    Lua("SetInitParameter(3); ScriptedScreen{ name = 'first' }(); ScriptedScreen{ name = 'second' }()");
    ASSERT_NE(Screen("first"), nullptr);
    ASSERT_NE(Screen("second"), nullptr);
    EXPECT_EQ(Screen("first")->GetInitParameter().size, 3u);
    EXPECT_FALSE(Screen("first")->GetInitParameter().value.has_value());
    EXPECT_EQ(Screen("second")->GetInitParameter().size, 0u);
}

TEST_F(ScriptedScreensTest, OpeningAScreenRunsItsScriptInATopModalOf800By600) {
    // The record goes over with its size and is taken by the screen the script makes inside the
    // new modal.
    TModalWindow* modal = CBaseGame::OpenModalWindow("scripts/level.lua", sizeof(LevelRecord), LevelRecord{2, 7});
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(manager->GetTopModal(), modal);
    EXPECT_EQ(modal->GetWidth(), 800);
    EXPECT_EQ(modal->GetHeight(), 600);
    const CBaseState* screen = Screen("level");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParent(), modal);
    EXPECT_EQ(screen->GetInitParameter().size, sizeof(LevelRecord));
    const LevelRecord* record = screen->GetInitParameter().Get<LevelRecord>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shop, 2);
    EXPECT_EQ(record->level, 7);
    EXPECT_EQ(CBaseGame::TakeInitParameter().size, 0u) << "the screen took the block";

    // The screen changes as the game changes them: its modal closes, the next one opens.
    modal->SetWindowName("LevelModalWindow");
    CBaseGame::CloseModalWindow("LevelModalWindow");
    TModalWindow* next = CBaseGame::OpenModalWindow("scripts/level.lua", 5);
    // The checks follow one Tick, by which point the closed modal is expected to be gone.
    Tick();
    EXPECT_EQ(manager->GetTopModal(), next);
    EXPECT_EQ(manager->GetModals().size(), 2u) << "the old modal went, the root screen stays";
    ASSERT_NE(Screen("level"), nullptr);
    EXPECT_EQ(Screen("level")->GetInitParameter().size, 5u);
    EXPECT_FALSE(Screen("level")->GetInitParameter().value.has_value()) << "an integer alone";
}

TEST_F(ScriptedScreensTest, AScriptThatDoesNotRunStillGivesTheModalAndSaysSo) {
    // Even with no script to run, a modal is returned and made the top one.
    TModalWindow* modal = CBaseGame::OpenModalWindow("scripts/missing.lua", 1);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(manager->GetTopModal(), modal);
    EXPECT_TRUE(log.Has("OpenModalWindow: the script scripts/missing.lua did not run"));
}

TEST(OpenModalWindow, WithoutAWindowManagerNothingOpensAndNothingIsHandedOver) {
    CBaseGame game;
    // Without a window manager nothing opens, and the integer 4 is not left waiting for a later
    // screen.
    EXPECT_EQ(CBaseGame::OpenModalWindow("scripts/level.lua", 4), nullptr);
    EXPECT_EQ(CBaseGame::TakeInitParameter().size, 0u);
}

}  // namespace

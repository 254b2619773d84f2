/*
 * Checks the scoreboard. Init reads a definition by id from data/scoreboard.xml and adds four text
 * objects next to the backboard in the manager given to the constructor. Each setter rewrites one
 * of those texts inside the same outline markup, and the expert goal also recolours the goal text
 * for good. A board whose id has no definition still initialises, and its setters then change
 * nothing while the log names the missing board and the missing texts.
 */
#include "game/shopfloor/CScoreBoardObject.h"

#include <gtest/gtest.h>

#include "engine/CObjectManager.h"
#include "engine/CTextObject.h"
#include "framework/ui/TText.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// The goal's x of 160.7 shows that text points are truncated. text_size sets each text's height,
// with tips at 24.
constexpr const char* kBoards =
    "<scoreboards><scoreboard id=\"3\"><art backboard=\"shop/board\"/>"
    "<positions level=\"160,0\" goal=\"160.7,20\" dollar=\"400,20\" tips=\"560,20\"/>"
    "<text_size level=\"16\" goal=\"20\" dollar=\"22\" tips=\"24\"/></scoreboard></scoreboards>";

class ScoreBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The monospaced font image lets the texts be built in memory. The definition is written
        // before any board is made.
        fonts.files["fonts/ui_font.mvec"] = MonospacedFontImage();
        assets.Write("data/scoreboard.xml", kBoards);
    }
    static std::string Text(const Velox::CTextObject* text) {
        return text ? text->GetTextWindow()->GetText().CStr() : "<none>";
    }

    FontsInMemory fonts;
    FloorAssets assets;
    Velox::CObjectManager objects;
};

TEST_F(ScoreBoardTest, TheBoardStandsAtTheTopWhateverTheShopSays) {
    auto* board = new CScoreBoardObject(&objects);
    objects.AddObject(board);
    // Init is given 10 and 500, yet the board still sits at (400, 14).
    ASSERT_TRUE(board->Init(3, 10.0f, 500.0f));
    EXPECT_EQ(board->position, TVec2(400.0f, 14.0f));
    EXPECT_EQ(board->layer, 31);
    EXPECT_EQ(objects.GetCount(), 5) << "the board and its four texts";
    ASSERT_NE(board->GetGoalText(), nullptr);
    EXPECT_EQ(board->GetGoalText()->position, TVec2(160.0f, 20.0f)) << "text points are truncated";
    objects.Update();
    const std::vector<Velox::CObject*>& order = objects.GetObjects();
    EXPECT_EQ(order.front(), board) << "the texts are drawn over the backboard";
    for (const Velox::CTextObject* text : {board->GetGoalText(), board->GetMoneyText(), board->GetTipsText(),
                                           board->GetLevelText()}) {
        EXPECT_TRUE(text->flags & Velox::CObject::kVisible);
    }
    // The height comes from text_size tips="24".
    EXPECT_EQ(board->GetTipsText()->GetTextWindow()->GetHeight(), 24);
    EXPECT_EQ(Text(board->GetLevelText()), "<outline size=\"1\" color=\"444444\">shop1 - level 1</outline>");
}

TEST_F(ScoreBoardTest, EachDisplayWritesItsOwnLine) {
    auto* board = new CScoreBoardObject(&objects);
    objects.AddObject(board);
    board->Init(3, 0.0f, 0.0f);
    board->SetGoal(100, false);
    board->SetMoney(42);
    // Tips show the bare number with its sign, while money gets a dollar sign.
    board->SetTips(-3);
    board->SetLevel(7);
    EXPECT_EQ(Text(board->GetGoalText()), "<outline size=\"1\" color=\"444444\">goal $100</outline>");
    EXPECT_EQ(Text(board->GetMoneyText()), "<outline size=\"1\" color=\"444444\">$42</outline>");
    EXPECT_EQ(Text(board->GetTipsText()), "<outline size=\"1\" color=\"444444\">-3</outline>");
    EXPECT_EQ(Text(board->GetLevelText()), "<outline size=\"1\" color=\"444444\">shop1 - level 7</outline>");
}

TEST_F(ScoreBoardTest, TheExpertGoalTurnsTheGoalRedForGood) {
    auto* board = new CScoreBoardObject(&objects);
    objects.AddObject(board);
    board->Init(3, 0.0f, 0.0f);
    TTextGraphic* goal = board->GetGoalText()->GetTextWindow()->GetTextGraphic();
    ASSERT_NE(goal, nullptr);
    // Light, to read on the board's ink slates.
    const TColor red(1.0f, 0.48f, 0.6f, 1.0f);
    EXPECT_NE(goal->GetColor(), red);
    // Passing true switches the label to "expert" and sets the colour. Passing false later
    // restores the label only.
    board->SetGoal(150, true);
    EXPECT_EQ(Text(board->GetGoalText()), "<outline size=\"1\" color=\"444444\">expert $150</outline>");
    EXPECT_EQ(goal->GetColor(), red);
    board->SetGoal(200, false);
    EXPECT_EQ(Text(board->GetGoalText()), "<outline size=\"1\" color=\"444444\">goal $200</outline>");
    EXPECT_EQ(goal->GetColor(), red) << "the red stays";
}

TEST_F(ScoreBoardTest, ABoardWithoutDefinitionIgnoresItsDisplays) {
    auto* board = new CScoreBoardObject(&objects);
    objects.AddObject(board);
    // There is no scoreboard 8. Init still returns true and adds nothing, so only the board is
    // counted.
    EXPECT_TRUE(board->Init(8, 0.0f, 0.0f));
    EXPECT_EQ(objects.GetCount(), 1);
    board->SetGoal(1, true);
    board->SetMoney(1);
    board->SetTips(1);
    board->SetLevel(1);
    EXPECT_NE(assets.Log().find("data/scoreboard.xml holds no scoreboard 8"), std::string::npos);
    EXPECT_NE(assets.Log().find("Scoreboard: the board has no texts"), std::string::npos);
}

}  // namespace

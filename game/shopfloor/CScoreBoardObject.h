// The board at the top of the shop floor: the day's goal (or expert goal), the money earned, the
// tips and which shop and level are played. It owns a backboard picture; its four texts are floor
// objects of their own. The level drives the four displays.
#pragma once

#include "engine/CStateObject.h"
#include "framework/core/TString.h"

namespace Velox {
class CObjectManager;
class CTextObject;
}  // namespace Velox

class CScoreBoardObject : public Velox::CStateObject {
public:
    static constexpr const char* kDefinitionFile = "data/scoreboard.xml";
    static constexpr const char* kFont = "fonts/ui_font.mvec";
    // Every text is laid out in a box this wide.
    static constexpr int kTextWidth = 300;
    // Where the board always stands, whatever the shop file says.
    static constexpr float kBoardX = 400.0f;
    static constexpr float kBoardY = 14.0f;
    static constexpr int kBoardLayer = 31;

    // The texts join texts (by default the play screen's object manager; none without one).
    explicit CScoreBoardObject(Velox::CObjectManager* texts = nullptr);

    // At (400, 14) whatever x and y say, updated, shown, on layer 31. A missing definition leaves
    // the board without picture and texts (logged). Always true.
    bool Init(int id, float x, float y);
    // False when the file is missing or holds no scoreboard of that id.
    bool LoadDefinition(int id);

    // "goal $N", or once the expert goal is shown "expert $N" in red; the red stays.
    void SetGoal(int amount, bool expert);
    void SetMoney(int amount);
    void SetTips(int amount);
    // "shop - level N", the shop being the career's current one.
    void SetLevel(int number);

    Velox::CTextObject* GetLevelText() const { return levelText_; }
    Velox::CTextObject* GetGoalText() const { return goalText_; }
    Velox::CTextObject* GetMoneyText() const { return moneyText_; }
    Velox::CTextObject* GetTipsText() const { return tipsText_; }

private:
    // Logs the first display asked of a board without texts.
    bool HasTexts();
    static TString LevelLine(int number);

    Velox::CObjectManager* owner_;
    Velox::CTextObject* levelText_ = nullptr;
    Velox::CTextObject* goalText_ = nullptr;
    Velox::CTextObject* moneyText_ = nullptr;
    Velox::CTextObject* tipsText_ = nullptr;
    bool missingLogged_ = false;
};

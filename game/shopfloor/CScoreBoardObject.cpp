/*
 * Builds the play screen's scoreboard: a backboard picture from its definition and four text lines
 * (goal, money, tips, level), each added as its own text object to an object manager, by default
 * the play screen's. Each line's position and size come from the "positions" and "text_size"
 * attributes named after it. The setters rewrite those lines later; they depend on LoadDefinition
 * having made the texts, and when it has not they do nothing and log once.
 */
#include "game/shopfloor/CScoreBoardObject.h"

#include "engine/CObjectManager.h"
#include "engine/CTextObject.h"
#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "framework/ui/TText.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/FloorDefinitions.h"
#include "game/shopfloor/FloorServices.h"

namespace {

const TColor kGold(1.0f, 0.92f, 0.012f, 1.0f);
// A light red: the board's slates are ink, on which a deep red would not read.
const TColor kExpertRed(1.0f, 0.48f, 0.6f, 1.0f);

TString GoalLine(int amount, bool expert) {
    const TString label = LookUpFloorString(expert ? "expert" : "goal");
    return TString::Format("<outline size=\"1\" color=\"444444\">%s $%d</outline>", label.CStr(), amount);
}

TString MoneyLine(int amount) { return TString::Format("<outline size=\"1\" color=\"444444\">$%d</outline>", amount); }

TString TipsLine(int amount) { return TString::Format("<outline size=\"1\" color=\"444444\">%d</outline>", amount); }

Velox::CObjectManager* PlayScreenObjects() {
    CPlayState* play = CPlayState::GetInstance();
    return play ? play->objects.get() : nullptr;
}

}  // namespace

// Without a manager given, the play screen's is used; that too is null while there is no play
// state.
CScoreBoardObject::CScoreBoardObject(Velox::CObjectManager* texts) : owner_(texts ? texts : PlayScreenObjects()) {}

// The two coordinates are ignored: the board always sits at kBoardX, kBoardY.
bool CScoreBoardObject::Init(int id, float, float) {
    position = TVec2(kBoardX, kBoardY);
    LoadDefinition(id);
    flags = kUpdated | kVisible;
    SetLayer(kBoardLayer);
    return true;
}

TString CScoreBoardObject::LevelLine(int number) {
    CGameSettings* settings = CGameSettings::GetInstance();
    // The shop number is zero-based while the string keys start at one: shop 0 reads "shop1", as
    // does a missing settings object.
    const int shop = settings ? settings->GetCareer().currentShop : 0;
    const TString shopName = LookUpFloorString(TString::Format("shop%d", shop + 1));
    const TString levelName = LookUpFloorString("level");
    return TString::Format("<outline size=\"1\" color=\"444444\">%s - %s %d</outline>", shopName.CStr(),
                           levelName.CStr(), number);
}

bool CScoreBoardObject::LoadDefinition(int id) {
    TXmlNode document;
    TXmlNode* board = FindDefinition(document, kDefinitionFile, "scoreboards", "scoreboard", id);
    if (board == nullptr) return false;
    // Stands in for a missing "art", "positions" or "text_size", so the lookups below need no null
    // checks.
    TXmlNode empty;
    const TXmlNode* art = board->FindChild("art");
    sprite = CreateSprite((art ? art : &empty)->GetAttribute("backboard"), 0.0f, 0.0f);
    SetSizeFromSprite();
    const TXmlNode* places = board->FindChild("positions");
    const TXmlNode* sizes = board->FindChild("text_size");
    if (!places) places = &empty;
    if (!sizes) sizes = &empty;
    // Without a manager the backboard still shows; no texts are made, which the setters later
    // report through HasTexts.
    if (owner_ == nullptr) {
        DebugLog("Scoreboard: no object manager holds its texts; the board shows none");
        return true;
    }
    // The career's level, as the board shows it before the level sets it.
    CGameSettings* settings = CGameSettings::GetInstance();
    // Zero-based here and shown plus one: level 0 appears as 1.
    const int level = settings ? settings->GetCareer().currentLevel : 0;
    const struct {
        const char* key;
        TString text;
        Velox::CTextObject** slot;
    } texts[] = {
        {"goal", GoalLine(0, false), &goalText_},
        {"dollar", MoneyLine(0), &moneyText_},
        {"tips", TipsLine(0), &tipsText_},
        {"level", LevelLine(level + 1), &levelText_},
    };
    for (const auto& text : texts) {
        const TVec2 at = ParsePoint(places->GetAttribute(text.key));
        const int size = sizes->GetAttribute(text.key).ToInt();
        auto* made = new Velox::CTextObject;
        made->Init(Velox::TruncateToInt32(at.x), Velox::TruncateToInt32(at.y), kTextWidth, size, text.text, kFont, size,
                   kGold, 0, nullptr);
        // A board line changes only when its figure does: drawn once into a picture each time, not
        // glyph by glyph in every frame.
        made->GetTextWindow()->SetDrawnAsPicture(true);
        // Shown, and drawn just above the backboard: a text object is drawn only while visible, and
        // on the floor's default layer the board's picture would cover it.
        made->flags = kVisible;
        made->SetLayer(kBoardLayer);
        made->depth = 1;
        // The manager holds the text objects; the board keeps only raw pointers to change their
        // text.
        owner_->AddObject(made);
        *text.slot = made;
    }
    return true;
}

bool CScoreBoardObject::HasTexts() {
    // All four lines are made together in one loop, so checking the goal line stands for all of
    // them.
    if (goalText_ != nullptr) return true;
    // The flag limits the log to one line per board, however often the setters are called.
    if (!missingLogged_) DebugLog("Scoreboard: the board has no texts; its displays show nothing");
    missingLogged_ = true;
    return false;
}

void CScoreBoardObject::SetGoal(int amount, bool expert) {
    if (!HasTexts()) return;
    // Only expert mode recolours the line; nothing here turns it back to gold.
    if (expert) goalText_->SetColor(kExpertRed);
    goalText_->SetText(GoalLine(amount, expert));
}

void CScoreBoardObject::SetMoney(int amount) {
    if (HasTexts()) moneyText_->SetText(MoneyLine(amount));
}

void CScoreBoardObject::SetTips(int amount) {
    if (HasTexts()) tipsText_->SetText(TipsLine(amount));
}

void CScoreBoardObject::SetLevel(int number) {
    if (HasTexts()) levelText_->SetText(LevelLine(number));
}

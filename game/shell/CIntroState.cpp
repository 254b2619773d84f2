/*
 * Builds the level briefing when its window is created. PostCreate loads the intros file and lets
 * IntroChoice pick lines and pictures for the mode, the window's init size, the shop and the
 * level. It then fills the speech texts, hides windows that have no content, lowers the heroine
 * when no guest speaks and shows the level's money goals. The helpers act only on children that
 * exist, so a layout without a given window is skipped quietly.
 */
#include "game/shell/CIntroState.h"

#include "framework/core/DebugLog.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TXmlNode.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"

namespace {

// Empty labels stay empty, and without a string table the label itself is shown.
TString LookUp(const TString& label) {
    if (label.IsEmpty()) return label;
    const TStringTable* strings = TWindowScript::FindStrings();
    return strings ? strings->GetString(label) : label;
}

// For example, the label goal with money 500 gives the looked-up goal word followed by $500,
// inside a one-pixel black outline.
TString GoalText(const char* label, int money) {
    return TString::Format("<outline size=\"1\" color=\"000000\">%s $%d</outline>", LookUp(label).CStr(), money);
}

}  // namespace

void CIntroState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);

    CGameSettings* settings = CGameSettings::GetInstance();
    // Without settings the story intros are chosen, and shop and level stay 0.
    const bool story = !settings || settings->GetCurrentGameMode() == CGameSettings::kStoryMode;
    int shop = 0, level = 0;
    if (settings) {
        shop = settings->GetCareer().currentShop;
        level = settings->GetCareer().currentLevel;
    }
    TXmlNode document;
    document.Load(kIntrosFile);
    choice_ = IntroChoice::Choose(document.FindChild("intros"), story, GetInitParameter().size, shop, level);
    if (choice_.goalsHidden) {
        ShowChild("goal_text", false);
        ShowChild("expert_text", false);
    }

    SetChildText("marlo_speech", LookUp(choice_.heroineSpeech));
    // With no guest line, the heroine is shown alone in her own picture and moved down further on.
    const bool alone = choice_.firstGuestSpeech.IsEmpty() && choice_.secondGuestSpeech.IsEmpty();
    if (alone) ShowPicture("marlo_image", kHeroineAlone);
    if (choice_.firstGuestSpeech.IsEmpty()) ShowChild("ida_image", false);
    else SetChildText("other_speech", LookUp(choice_.firstGuestSpeech));
    // With both guests set, the second one's line is the one shown.
    if (choice_.secondGuestSpeech.IsEmpty()) ShowChild("rosa_image", false);
    else SetChildText("other_speech", LookUp(choice_.secondGuestSpeech));
    // The result decides whether the inset moves down with the heroine.
    const bool heroineInset = ShowPicture("marlo_inset", choice_.heroineInset);
    ShowPicture("guest_inset", choice_.guestInset);
    if (alone) {
        MoveDown("marlo_image", kAloneDrop);
        MoveDown("marlo_speech", kAloneDrop);
        if (heroineInset) MoveDown("marlo_inset", kAloneDrop);
    }
    ShowGoals();
    // The briefing's texts stand still while it is shown: each is drawn once into a picture
    // rather than glyph by glyph in every frame over the paused day.
    for (const char* name : {"marlo_speech", "other_speech", "goal_text", "expert_text", "label"}) {
        if (TText* text = TText::Cast(FindChild(name))) text->SetDrawnAsPicture(true);
    }
}

void CIntroState::Update() { Velox::CBaseState::Update(); }

// Without a day being played there are no goals to show and nothing to pause.
void CIntroState::ShowGoals() {
    const CLevel* level = CLevel::GetInstance();
    if (!level) {
        DebugLog("Intro: no level is being played: no goals shown, nothing paused");
        return;
    }
    SetChildText("goal_text", GoalText("goal", level->GetGoal()));
    SetChildText("expert_text", GoalText("expert", level->GetExpertGoal()));
    // The day is paused only after goals were shown from a live level.
    if (CPlayState* play = CPlayState::GetInstance()) play->SetPauseState(true, true);
}

void CIntroState::ShowChild(const char* name, bool show) {
    TWindow* child = FindChild(name);
    if (!child) return;
    const uint32_t flags = child->GetWindowFlags();
    // Only the visible flag changes; all other flags are kept.
    child->SetWindowFlags(show ? flags | kWindowVisible : flags & ~kWindowVisible);
}

void CIntroState::SetChildText(const char* name, const TString& text) {
    if (TText* child = TText::Cast(FindChild(name))) child->SetText(text);
}

bool CIntroState::ShowPicture(const char* name, const TString& texture) {
    if (texture.IsEmpty()) {
        ShowChild(name, false);
        return false;
    }
    // Returns true whenever a texture was named, even if no image window of that name exists.
    if (TImage* picture = TImage::Cast(FindChild(name))) picture->SetImage(texture, 1.0f);
    return true;
}

void CIntroState::MoveDown(const char* name, int pixels) {
    // Moves by the window's own rect, keeping its left edge.
    if (TWindow* child = FindChild(name)) child->SetPosition(child->GetRect().left, child->GetRect().top + pixels);
}

// The briefing over a level about to start: the heroine and, when the level has one, a guest speak
// a line each, inset pictures show who is involved, and the level's goal and expert goal are shown
// in money. Opened from its script over the freshly opened play screen, which it pauses (sounds
// kept); its script closes it and resumes play.
#pragma once

#include "engine/CBaseState.h"
#include "game/shell/IntroChoice.h"

class CIntroState : public Velox::CBaseState {
public:
    static constexpr const char* kIntrosFile = "data/intros.xml";
    static constexpr const char* kHeroineAlone = "intros/marlo_nophone";
    // Without a guest the heroine stands this much lower.
    static constexpr int kAloneDrop = 90;

    static TWindow* Create() { return new CIntroState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CIntroState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CIntroState*>(w) : nullptr;
    }

    const char* GetClassName() const override { return "CIntroState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // Chooses the intro, fills the speech, pictures and goals, and pauses the day.
    void PostCreate(TWindowStyle& style) override;
    void Update() override;

    const IntroChoice& GetChoice() const { return choice_; }

private:
    void ShowChild(const char* name, bool show);
    void SetChildText(const char* name, const TString& text);
    // False, with the window hidden, for no texture name.
    bool ShowPicture(const char* name, const TString& texture);
    void MoveDown(const char* name, int pixels);
    void ShowGoals();

    IntroChoice choice_;
};

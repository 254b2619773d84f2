// The results of a shop day, over the paused play screen: the day's outcome is saved in the
// player's profile at once (ResultsSave), then a dialog counts the day up line by line as screen
// effects (headline, earnings, tips, customers, accessories, and the career's total in story mode
// or the shop's best day in endless mode) and finally shows the buttons that lead on; what each
// button does is the business of "scripts/resultsstate.lua", which makes the screen as the window
// type "ResultsState".
//
// A display restore plays the whole count again (with a new headline); the save is not repeated.
#pragma once

#include <memory>

#include "engine/CBaseState.h"
#include "engine/RandomSource.h"
#include "game/shopfloor/DayResult.h"

class CMetrics;
class TTask;

class CResultsState : public Velox::CBaseState {
public:
    static TWindow* Create() { return new CResultsState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CResultsState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CResultsState*>(w) : nullptr;
    }

    // The eight buttons the count ends in, any of which the screen may show.
    static constexpr const char* kButtons[] = {"successButton",
                                               "failButton",
                                               "endlessmodeOkButton",
                                               "endlessmodeRestartButton",
                                               "endlessmodeHiscoreButton",
                                               "storymodeRestartButton",
                                               "storymodeMapButton",
                                               "storymodeMenuButton"};

    // Where the headline's number comes from; empty restores the platform's generator.
    static void SetHeadlineRandom(Velox::RandomSource random);

    // Takes the day's result (none: an empty day, logged), keeps the metrics and listens for
    // display restores.
    CResultsState();
    ~CResultsState() override;

    const char* GetClassName() const override { return "CResultsState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // Hides the buttons and saves the day.
    void PostCreate(TWindowStyle& style) override;
    // The screen takes no keys.
    bool OnKeyDown(uint8_t, uint32_t) override { return false; }
    // The base step, the keyboard focus, then the count.
    void Update() override;

    // Starts the count afresh: no effects, no buttons.
    void ResetTally();

    const DayResult& GetDay() const { return day_; }
    int GetBestScore() const { return bestScore_; }
    int GetTallyStep() const { return tallyStep_; }
    bool IsTallyFinished() const { return wantedTallyStep_ == -1; }
    // The value a tally step's line shows (steps 2 to 6: the sixth is the story's total or the
    // endless shop's best day); empty for the other steps.
    TString GetLineValue(int step);
    // What the platform runs after a display restore.
    TTask* GetRefreshListener() const { return refreshListener_.get(); }
    // The label of the headline shown last ("success_3", "endless_failure", ...); empty before.
    const TString& GetHeadline() const { return headline_; }

private:
    bool IsStory() const;
    void EnterStep(int step);
    // The step after the current one once its timer has run out.
    void LeaveStep();
    void ShowHeadline();
    // The labels a story day's headline is drawn from: those of a won day, of a near miss, or of
    // any other lost day.
    const char* StoryHeadlinePool() const;
    void ShowLine(int row, const char* label, const TString& value, bool total);
    void ShowButton(const char* name, bool show);

    DayResult day_;
    int bestScore_ = 0;
    int tallyTimerMs_ = 0;
    int tallyStep_ = -1;
    int wantedTallyStep_ = 0;
    TString headline_;
    std::shared_ptr<CMetrics> metrics_;
    std::unique_ptr<TTask> refreshListener_;
};

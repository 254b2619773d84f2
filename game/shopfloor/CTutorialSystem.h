// The first story day's tutorial: a list of steps from "data/tutorial.xml". Each step shows a text
// in the play screen's "tutorial_dialog" at its place (a step without one hides the dialog), may
// point an arrow at something, limits which floor objects take clicks, and ends when a given
// engine message is posted. It watches the floor as the object manager's message sniffer. Lua
// "SkipTutorial" leaves it.
#pragma once

#include <deque>
#include <vector>

#include "engine/CEffect.h"
#include "engine/CMessageSniffer.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/script/LuaBinding.h"
#include "game/shopfloor/CPlayState.h"

class TText;
class TWindow;

namespace Velox {
class CObjectManager;
}

struct CTutorialStep {
    // -1 for none: no message id is -1, so such an event never ends the step.
    int endEvent = -1;
    int altEndEvent = -1;
    // A step without a dialog waits, hidden, for its event (the first customer to come in).
    bool hasDialog = false;
    TString text;
    int dialogX = 0;
    int dialogY = 0;
    // Names of the objects that take clicks during the step; empty: every object.
    std::vector<TString> clickables;
    bool hasArrow = false;
    int arrowPeriod = 0;
    TVec2 arrowStart;
    TVec2 arrowEnd;
};

class CTutorialSystem : public CDayTutorial, public Velox::CMessageSniffer {
public:
    static constexpr const char* kDataFile = "data/tutorial.xml";
    static constexpr const char* kArrowTexture = "ui/arrow.png";
    static constexpr const char* kSeenPreference = "TUTORIAL_SEEN";
    static constexpr int kTutorialTimer = 8;
    // The tutorial outcome of the play metrics.
    static constexpr int kOutcomeRunning = -1;
    static constexpr int kOutcomeFinished = 0;
    static constexpr int kOutcomeSkipped = 1;

    // Binds "SkipTutorial", marks the outcome running and stores that the current player has seen
    // the tutorial. A tutorial that is never started leaves the day's clock alone.
    CTutorialSystem();
    // Stops the tutorial's timer, takes the arrow away and stops watching the floor; the Lua
    // function goes with the object.
    ~CTutorialSystem() override;
    CTutorialSystem(const CTutorialSystem&) = delete;
    CTutorialSystem& operator=(const CTutorialSystem&) = delete;

    // Reads the steps; a missing file or one without "tutorial" leaves none.
    void Load();
    // Finds the dialog and its text on the play screen, starts watching the floor, hides and holds
    // the day's clock while there are lessons, and shows the first step.
    void Start() override;
    // The next step, or, with none left, the end: the dialog hides, the outcome becomes finished
    // unless the tutorial was skipped, and a clock held for the lessons shows and runs the day.
    void Advance();
    // Lua "SkipTutorial": the tutorial ends at once, and a day that waited for it ends.
    void Skip();

    // A message that is the current step's end event ends the step.
    void OnMessage(Velox::CObject* target, int id, Velox::CObject* sender, uint32_t param1, uint32_t param2,
                   uint32_t param3) override;
    bool AllowMouseUp(Velox::CObject* obj) override { return IsClickable(obj); }
    bool AllowMouseDown(Velox::CObject* obj) override { return IsClickable(obj); }

    const CTutorialStep& GetCurrentStep() const { return current_; }
    size_t GetStepsLeft() const { return steps_.size(); }
    // The arrow of the current step while it is shown.
    Velox::CEffectHandle GetArrow() const { return arrow_; }

private:
    bool IsClickable(const Velox::CObject* obj) const;
    void ShowDialog(bool show);
    void MakeArrow(const CTutorialStep& step);
    void RemoveArrow();
    void StopWatching();

    std::deque<CTutorialStep> steps_;
    CTutorialStep current_;
    TWindow* dialog_ = nullptr;
    TText* text_ = nullptr;
    Velox::CEffectHandle arrow_{};
    bool hasArrow_ = false;
    Velox::CObjectManager* watched_ = nullptr;
    TLuaBindingSet bindings_;
};

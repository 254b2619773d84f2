// The hiscore screen: the score tables of the four game modes, either the player's local table or
// a table fetched from the online hiscore server, ten rows at a time, with the player's rank; the
// player may send the best unsent local score or the earned medals through a submit dialog.
// "scripts/hiscores.lua" makes it as the window type "HiscoreWindow" and defines UpdateButtons,
// which the screen runs after every change of state.
#pragma once

#include <array>

#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"

class TImage;
class TNgHiscores;
class TText;

class CHiscore : public TWindow {
public:
    enum State : int {
        kLocalShown = 0,
        kCategoriesRequested = 1,
        kScoresRequested = 2,
        kGlobalShown = 4,
        kRequestFailed = 5,
    };
    static constexpr int kRows = 10;

    static TWindow* Create() { return new CHiscore; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CHiscore* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CHiscore*>(w) : nullptr;
    }
    // The screen that is open, or null: a submit dialog reports only to a live screen.
    static CHiscore* GetLive();

    // Binds GetState, ScoreAvailable, UpdateText and GetMyBestScore in the UI script.
    CHiscore();
    // Gives the game back the mode it was in when the screen opened.
    ~CHiscore() override;

    const char* GetClassName() const override { return "CHiscore"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // Starts the 20 ms poll, finds the rows' windows and shows the local table.
    void PostCreate(TWindowStyle& style) override;
    // The buttons' commands (messages of type 3, named after the button).
    bool OnMessage(TMessage* msg) override;
    // Polls a table request under way.
    bool OnTimer() override;

    int GetState() const { return state_; }
    // Whether the player has a score in the current local table that was not sent yet.
    bool ScoreAvailable();
    // Shows what the state asks for and hides everything else.
    void UpdateText();
    // That score as text; "0" when there is none.
    TString GetMyBestScore();
    // The submit dialog's answer: the world's table is fetched afresh, with the outcome shown.
    void OnScoreSubmitted(bool accepted);
    int GetScrollOffset() const { return scrollOffset_; }

private:
    void RunUpdateButtons();
    void FillRows();
    void OpenSubmitDialog(const char* script);
    void Show(const char* name, bool show);

    int state_ = kLocalShown;
    // Given back to the settings when the screen closes.
    int openedInMode_ = 0;
    int submitResult_ = 0;
    TNgHiscores* hiscores_ = nullptr;
    TString errorText_;
    int categoryIndex_ = 0;
    int scrollOffset_ = 0;
    std::array<TText*, kRows> nameTexts_{};
    std::array<TText*, kRows> scoreTexts_{};
    std::array<TText*, kRows> rankTexts_{};
    std::array<TImage*, kRows> icons_{};
    TText* gameModeText_ = nullptr;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

// The comic screen: shows the story comic that belongs to a level, then leads to what comes next;
// it is also the gate through which a new endless game or a restarted shop passes into play: that
// has no comic to show, so the screen hides its page's buttons and leaves on its first step.
// "scripts/comicstate.lua" makes it as the window type "ComicState" inside "ComicModalWindow". The
// hand-over value says why it opened:
//   0  after a level: its end comic, then the upgrades (or the map after a shop's last level);
//   1  before a level: its opening comic, then the day with its intro;
//   2, 3, 4  an endless start in mode 1, 2, 3; 5 the level again; 6 the shop from its first level.
#pragma once

#include "engine/CBaseState.h"
#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"

class CComicState : public Velox::CBaseState {
public:
    static TWindow* Create() { return new CComicState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }

    // Before or after a level: binds EndComic and RePopulateWindow and picks the level's comic.
    // Otherwise the start of play is asked for.
    CComicState();
    ~CComicState() override;

    const char* GetClassName() const override { return "CComicState"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || Velox::CBaseState::IsKindOf(key);
    }
    // Draws the chosen comic's first page; a start of play hides the buttons that turn pages.
    void PostCreate(TWindowStyle& style) override;
    // Play starts on the step its phase comes in; with no comic the screen ends itself.
    void Update() override;
    // Every key is taken and does nothing.
    bool OnKeyDown(uint8_t, uint32_t) override { return true; }

    // Leaves the screen for the next one; only the first call acts.
    void EndComic();
    // Runs the named window script with "ComicWindow" as its window, after the page shown before
    // is taken away.
    void RePopulateWindow(TString name);

    uint32_t GetHandOver() const { return handOver_; }
    const TString& GetComicName() const { return comicName_; }

private:
    void StartPlay();

    uint32_t handOver_ = 0;
    TString comicName_;
    int currentPhase_ = 0;
    int requestedPhase_ = 0;
    bool ended_ = false;
    // Last: scripts lose the screen's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

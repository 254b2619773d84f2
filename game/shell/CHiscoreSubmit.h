// The dialog that sends the best unsent score, or the player's medals, to the hiscore server. Its
// layout is "scripts/hiscoresubmit.lua" or "scripts/medalsubmit.lua"; they read the globals the
// hiscore screen sets before they run (gNameEdit, gAccountEdit, gPassEdit, gRemember,
// gEligibleScore), define SwitchModes (false: the form, true: waiting for the server) and call
// SubmitToServer or SubmitMedalsToServer.
#pragma once

#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"
#include "framework/ui/TModalWindow.h"

class CHiscore;
class TNgHiscores;

class CHiscoreSubmit : public TModalWindow {
public:
    enum Kind : int { kScore = 0, kMedals = 1 };

    // Binds SubmitToServer and SubmitMedalsToServer in the UI script.
    explicit CHiscoreSubmit(CHiscore* parent);
    ~CHiscoreSubmit() override;

    // The text fields' edits (messages of type 7): "submittoserver" shows while "nameedit" or
    // "accountedit" holds text.
    bool OnMessage(TMessage* msg) override;
    // Polls the submission once it was sent.
    bool OnTimer() override;

    // Sends the score under the account when one is given, else under the name without a password.
    void SubmitToServer(TString name, TString account, TString password, bool remember);
    // Sends the current player's medals under the account; the name is not used.
    void SubmitMedalsToServer(TString name, TString account, TString password, bool remember);

private:
    void StartPolling();
    void Show(const char* name, bool show);

    CHiscore* parent_;
    TNgHiscores* hiscores_ = nullptr;
    int kind_ = kScore;
    bool polling_ = false;
    // Last: scripts lose the dialog's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

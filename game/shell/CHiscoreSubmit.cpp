/*
 * Runs the submit dialog. The script calls the bound submit functions, which send the score or the
 * medals through the shared hiscore service and start a 20 ms poll. OnTimer then reads the
 * outcome, and edit messages keep the send button shown only while a name or account is typed.
 * After a score submission, the dialog tells the hiscore screen that opened it, if that screen is
 * still live and open, and asks to be popped. Failures and medal submissions keep the dialog open
 * and show an OK button.
 */
#include "game/shell/CHiscoreSubmit.h"

#include "framework/online/TNgHiscores.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscore.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

constexpr uint32_t kFieldEditedMessage = 7;
constexpr uint32_t kPollPeriodMs = 20;
constexpr int kMessageSize = 512;

// True only for a text window that exists and holds non-empty text.
bool HoldsText(TWindow* dialog, const char* name) {
    const TText* field = FindText(dialog, name);
    return field && !field->GetText().IsEmpty();
}

}  // namespace

CHiscoreSubmit::CHiscoreSubmit(CHiscore* parent) : parent_(parent) {
    if (CGameSettings* settings = CGameSettings::GetInstance()) hiscores_ = settings->GetHiscores();
    if (TWindowScript* script = ShellUiScript()) {
        lua_State* state = script->GetState();
        bindings_.Bind(state, "SubmitToServer", this, &CHiscoreSubmit::SubmitToServer);
        bindings_.Bind(state, "SubmitMedalsToServer", this, &CHiscoreSubmit::SubmitMedalsToServer);
    }
}

CHiscoreSubmit::~CHiscoreSubmit() = default;

void CHiscoreSubmit::Show(const char* name, bool show) { ShowChild(this, name, show); }

bool CHiscoreSubmit::OnMessage(TMessage* msg) {
    // Closing messages and the like are the modal window's.
    if (msg->type != kFieldEditedMessage) return TModalWindow::OnMessage(msg);
    Show("submittoserver", HoldsText(this, "nameedit") || HoldsText(this, "accountedit"));
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
    return true;
}

void CHiscoreSubmit::StartPolling() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(this, "SwitchModes(true)");
    // The poll timer starts once; a second submission while polling reuses it.
    if (!polling_) StartWindowAnimation(kPollPeriodMs, true, true, false);
    polling_ = true;
}

void CHiscoreSubmit::SubmitToServer(TString name, TString account, TString password, bool remember) {
    // kind_ is set before the service check, so OnTimer shows the outcome for the right kind.
    kind_ = kScore;
    if (!hiscores_) return;
    // A non-empty account sends the account and password; otherwise the typed name goes without a
    // password.
    if (!account.IsEmpty()) hiscores_->SubmitScore(account.CStr(), password.CStr(), remember);
    else hiscores_->SubmitScore(name.CStr(), nullptr, remember);
    StartPolling();
}

void CHiscoreSubmit::SubmitMedalsToServer(TString, TString account, TString password, bool remember) {
    kind_ = kMedals;
    const CGameSettings* settings = CGameSettings::GetInstance();
    if (!hiscores_ || !settings) return;
    // The medals are read from the settings as XML text at the moment of sending.
    hiscores_->SubmitMedals(settings->GetMedalsXml().CStr(), account.CStr(), password.CStr(), remember);
    StartPolling();
}

bool CHiscoreSubmit::OnTimer() {
    if (!polling_ || !hiscores_) return true;
    char message[kMessageSize] = {};
    bool accepted = false;
    const int status = hiscores_->CheckRequestStatus(message, sizeof message, &accepted);
    if (status == 1) return true;
    // Any final status stops polling until the next submission.
    polling_ = false;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (status == 2) {
        if (TText* error = FindText(this, "submiterror")) {
            error->SetText(EscapeMarkup(message));
            error->SetWindowFlags(error->GetWindowFlags() | kWindowVisible);
        }
        Show("submitconnect", false);
        Show("submiterrorok", true);
    } else if (kind_ == kScore) {
        // The answer is read first and the screen told only while it lives; the dialog goes last.
        CHiscore* parent = CHiscore::GetLive() == parent_ ? parent_ : nullptr;
        if (parent && manager && manager->IsClosed(parent)) parent = nullptr;
        if (parent) parent->OnScoreSubmitted(accepted);
        if (manager) manager->DoPopModal(GetIdString());
        // This is the only path that returns false, right after the dialog asked to be popped.
        return false;
    } else {
        Show("submitsuccessok", true);
        if (TText* connect = FindText(this, "submitconnect")) connect->SetText(ShellString("medal_success"));
        // Accepted medals are marked as no longer available, and the dialog's script then updates
        // its buttons.
        if (CGameSettings* settings = CGameSettings::GetInstance()) settings->SetMedalsAvailable(false);
        if (manager) manager->DoLuaString(this, "UpdateButtons();");
    }
    return true;
}

/*
 * Runs the hiscore screen as a small state machine. Button messages in OnMessage and request
 * results polled in OnTimer move state_ between the local table, a pending category or score
 * request, the fetched table and a failed request. After each move, UpdateText hides every
 * optional window and reshows only what the new state needs, and FillRows fills the ten rows. A
 * world fetch always asks for categories first, then for the scores of categoryIndex_ under the
 * current game mode. The screen registers itself in liveScreen, so the submit dialog it opens
 * reports back through OnScoreSubmitted only while the screen still exists.
 */
#include "game/shell/CHiscore.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/online/TNgHiscores.h"
#include "framework/script/TMessage.h"
#include "framework/script/lua/lua.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscoreSubmit.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

// The screen most recently constructed. Its destructor clears this only if no newer screen has
// replaced it, and CHiscoreSubmit reads it through GetLive.
CHiscore* liveScreen = nullptr;

constexpr uint32_t kButtonMessage = 3;
constexpr uint32_t kPollPeriodMs = 20;
constexpr int kMessageSize = 512;
constexpr int kNameSize = 256;
constexpr int kScrollStep = 10;
// The scroll stops when the last five rows reach the top half of the table.
constexpr int kScrollTail = 5;
// Table indices passed to the hiscore service: the local scores and the scores received from the
// server.
constexpr int kLocalTable = 1;
constexpr int kReceivedTable = 0;
// Slot 0 is read for the score offered for sending; slot 1 is read for the player's score and rank
// in the received table.
constexpr int kUnsentLocalEntry = 0;
constexpr int kPlayersReceivedRow = 1;

// Every window the screen shows only when its state asks for it, besides the rows.
constexpr const char* kStateWindows[] = {
    "eligible", "eligibleasterisk", "server", "error",      "info",      "category",
    "local",    "global",           "topplayers", "congratulations", "dnq", "yourrank",
    "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown"};

// Sets the text and also turns the window visible, because UpdateText hides every such window
// first; a missing window is skipped.
void SetShownText(TText* text, const TString& value) {
    if (!text) return;
    text->SetText(value);
    text->SetWindowFlags(text->GetWindowFlags() | kWindowVisible);
}

}  // namespace

CHiscore* CHiscore::GetLive() { return liveScreen; }

// The current mode is kept here for the destructor to restore, since the mode arrows change it in
// the shared settings.
CHiscore::CHiscore() {
    liveScreen = this;
    if (CGameSettings* settings = CGameSettings::GetInstance()) {
        hiscores_ = settings->GetHiscores();
        openedInMode_ = settings->GetCurrentGameMode();
    }
    if (TWindowScript* script = ShellUiScript()) {
        lua_State* state = script->GetState();
        bindings_.Bind(state, "GetState", this, &CHiscore::GetState);
        bindings_.Bind(state, "ScoreAvailable", this, &CHiscore::ScoreAvailable);
        bindings_.Bind(state, "UpdateText", this, &CHiscore::UpdateText);
        bindings_.Bind(state, "GetMyBestScore", this, &CHiscore::GetMyBestScore);
    }
}

CHiscore::~CHiscore() {
    // Checked first so that a newer screen registered since then is not unregistered.
    if (liveScreen == this) liveScreen = nullptr;
    // The mode arrows browse the tables; the game that opened the screen goes on in its own mode.
    if (CGameSettings* settings = CGameSettings::GetInstance()) settings->SetCurrentGameMode(openedInMode_);
}

void CHiscore::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    // The repeating 20 ms animation timer drives OnTimer, which polls any request under way.
    StartWindowAnimation(kPollPeriodMs, true, true, false);
    // Row windows are named 1-based: row 0 uses name1, score1, the bare rank label 1 and the icon
    // p1_1; missing windows stay null and are skipped.
    for (int row = 0; row < kRows; ++row) {
        nameTexts_[row] = FindText(this, TString::Format("name%d", row + 1));
        scoreTexts_[row] = FindText(this, TString::Format("score%d", row + 1));
        rankTexts_[row] = FindText(this, TString::Format("%d", row + 1));
        icons_[row] = TImage::Cast(FindChild(TString::Format("p1_%d", row + 1)));
    }
    // Local-only builds hide both right panels in UpdateText, so the left panel moves 130 pixels
    // right from its screen position.
    if (TPlatform::IsEnabled("hiscorelocal")) {
        if (TWindow* left = FindChild("leftpanel")) {
            TRect rect;
            left->GetScreenRect(&rect);
            left->SetPosition(rect.left + 130, rect.top);
        }
    }
    gameModeText_ = FindText(this, "gamemode");
    // state_ starts as kLocalShown, so this first pass shows the local table; UpdateButtons then
    // lets the script set the buttons for that state.
    UpdateText();
    RunUpdateButtons();
}

void CHiscore::Show(const char* name, bool show) { ShowChild(this, name, show); }

void CHiscore::RunUpdateButtons() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(this, "UpdateButtons();");
}

bool CHiscore::ScoreAvailable() {
    int score = 0;
    // Only GetPlayerScore's result decides; the score it writes is discarded.
    return hiscores_ && hiscores_->GetPlayerScore(kUnsentLocalEntry, &score, nullptr, nullptr, 0);
}

TString CHiscore::GetMyBestScore() {
    int score = 0;
    // A failed read leaves 0, so the script always gets a number as text.
    if (!hiscores_ || !hiscores_->GetPlayerScore(kUnsentLocalEntry, &score, nullptr, nullptr, 0)) score = 0;
    return TString::Format("%d", score);
}

void CHiscore::UpdateText() {
    const bool localOnly = TPlatform::IsEnabled("hiscorelocal");
    for (int row = 1; row <= kRows; ++row) {
        // Every row's name, score, rank and icon window is hidden first; FillRows reshows only the
        // rows it fills, so rows past the table's end stay hidden.
        for (const char* pattern : {"name%d", "score%d", "%d", "p1_%d"})
            ShowChild(this, TString::Format(pattern, row), false);
    }
    for (const char* name : kStateWindows) Show(name, false);

    const CGameSettings* settings = CGameSettings::GetInstance();
    // mode is -1 without settings. Any value outside 0..kModeCount-1 clears the label; otherwise
    // mode 0 reads the string gamemode1.
    const int mode = settings ? settings->GetCurrentGameMode() : -1;
    if (gameModeText_)
        gameModeText_->SetText(mode >= 0 && mode < CGameSettings::kModeCount
                                   ? ShellString(TString::Format("gamemode%d", mode + 1))
                                   : TString());

    // Local-only builds never show a right panel; otherwise the large one goes with the local
    // table and the small one with every other state.
    if (localOnly) {
        Show("rightpanel", false);
        Show("rightpanelsmall", false);
    } else {
        Show("rightpanel", state_ == kLocalShown);
        Show("rightpanelsmall", state_ != kLocalShown);
    }
    if (state_ == kLocalShown || state_ == kGlobalShown) FillRows();

    if (state_ == kLocalShown) {
        if (ScoreAvailable()) {
            Show("eligible", true);
            Show("eligibleasterisk", true);
        }
        Show("info", true);
    } else if (state_ == kGlobalShown) {
        char category[kNameSize] = {};
        if (hiscores_ && hiscores_->GetCategoryName(categoryIndex_, category, sizeof category))
            SetShownText(FindText(this, "category"), EscapeMarkup(category));
        Show("yourrankglobalinfo", true);
        // submitResult_ is 1 after an accepted submission and 2 after a refused one; that outcome
        // takes the place of the general info line.
        if (submitResult_ == 1 || submitResult_ == 2) {
            Show(submitResult_ == 1 ? "congratulations" : "dnq", true);
            Show("yourrankglobalinfo", false);
        }
        int score = 0;
        int rank = 0;
        // When the received table holds the player, their rank replaces the info line; rank 7, for
        // example, fills the yourrank string with 7.
        if (hiscores_ && hiscores_->GetPlayerScore(kPlayersReceivedRow, &score, &rank, nullptr, 0)) {
            SetShownText(FindText(this, "yourrank"), ShellString("yourrank", TString::Format("%d", rank)));
            Show("yourrankglobalinfo", false);
        }
    } else if (state_ == kRequestFailed) {
        SetShownText(FindText(this, "error"), EscapeMarkup(errorText_));
    } else {
        Show("server", true);
    }
    // Applied last, so local-only builds hide these even when the local branch showed them.
    if (localOnly) {
        Show("info", false);
        Show("eligible", false);
        Show("eligibleasterisk", false);
    }
}

void CHiscore::FillRows() {
    const bool localOnly = TPlatform::IsEnabled("hiscorelocal");
    const bool noIcons = localOnly || TPlatform::IsEnabled("hiscoreanon");
    int count = 0;
    int table = kLocalTable;
    // Only the received table scrolls; the local table always starts at row 0.
    if (state_ == kGlobalShown) {
        table = kReceivedTable;
        count = hiscores_ ? hiscores_->GetNumScores(kReceivedTable) : 0;
        if (!localOnly) Show("global", true);
        // Keeps kScrollTail rows in view where possible. With 25 scores, an offset of 30 becomes
        // 20: rows 20 to 24 show, and scroll down hides since 20 + 10 is not below 25. With 3
        // scores the bound is -2 and the offset becomes 0.
        scrollOffset_ = std::max(std::min(scrollOffset_, count - kScrollTail), 0);
        Show("scrollup", scrollOffset_ >= 1);
        Show("scrolldown", scrollOffset_ + kRows < count);
    } else {
        count = hiscores_ ? hiscores_->GetNumScores(kLocalTable) : 0;
        Show(localOnly ? "topplayers" : "local", true);
        scrollOffset_ = 0;
    }
    // The loop also stops at the table's end, so it never runs when hiscores_ is null and count is
    // 0.
    for (int i = 0; i < kRows && scrollOffset_ + i < count; ++i) {
        int rank = 0;
        int score = 0;
        bool anonymous = false;
        char name[kNameSize] = {};
        // A row that cannot be read is skipped and stays hidden from UpdateText's first pass.
        if (!hiscores_->GetScore(table, scrollOffset_ + i, &rank, name, sizeof name, nullptr, 0, &anonymous, &score))
            continue;
        // Names come from players and the server: they show as written, never as mark-up.
        SetShownText(nameTexts_[i], EscapeMarkup(name));
        SetShownText(scoreTexts_[i], TString::Format("%d", score));
        // Rank 3, for example, shows as 3. with a trailing dot.
        SetShownText(rankTexts_[i], TString::Format("%d.", rank));
        // The player icon shows only for entries that are not anonymous, and never in local-only
        // or anonymous builds.
        if (icons_[i] && !anonymous && !noIcons) icons_[i]->SetWindowFlags(icons_[i]->GetWindowFlags() | kWindowVisible);
    }
}

bool CHiscore::OnMessage(TMessage* msg) {
    // Returns false for any message that is not a button message.
    if (msg->type != kButtonMessage) return false;
    const TString& name = msg->name;
    CGameSettings* settings = CGameSettings::GetInstance();
    bool handled = false;
    bool changed = false;
    if (name == "gamemodeleft" || name == "gamemoderight") {
        // The mode arrows work only while a table is shown, so a mode change never cuts across a
        // pending request.
        if ((state_ != kLocalShown && state_ != kGlobalShown) || !settings) return false;
        // Adding kModeCount - 1 steps back one mode modulo kModeCount, so mode 0 goes to
        // kModeCount - 1 without a negative remainder.
        const int step = name == "gamemodeleft" ? CGameSettings::kModeCount - 1 : 1;
        settings->SetCurrentGameMode((settings->GetCurrentGameMode() + step) % CGameSettings::kModeCount);
        // The mode lives in the shared settings, so a shown world table is fetched again for the
        // same category under the new mode; a local table just redraws.
        if (state_ == kGlobalShown && hiscores_) {
            state_ = kScoresRequested;
            hiscores_->RequestScores(categoryIndex_);
        }
        // A shown submission outcome is dropped along with the mode change.
        submitResult_ = 0;
        handled = changed = true;
    } else if (name == "categoryleft" || name == "categoryright") {
        const int count = hiscores_ ? hiscores_->GetNumCategories() : 0;
        // With no categories received there is nothing to move through.
        categoryIndex_ = count < 1 ? 0 : (categoryIndex_ + (name == "categoryleft" ? count - 1 : 1)) % count;
        state_ = kScoresRequested;
        if (hiscores_) hiscores_->RequestScores(categoryIndex_);
        handled = changed = true;
    } else if (name == "view") {
        submitResult_ = 0;
        // A world fetch starts with the category list; OnTimer asks for the scores once the list
        // arrives.
        state_ = kCategoriesRequested;
        if (hiscores_) hiscores_->RequestCategoryInformation();
        changed = true;
    } else if (name == "viewlocal") {
        state_ = kLocalShown;
        changed = true;
    } else if (name == "scrollup" || name == "scrolldown") {
        // The offset may leave its range here; FillRows clamps it during UpdateText.
        scrollOffset_ += name == "scrollup" ? -kScrollStep : kScrollStep;
        UpdateText();
    } else if (name == "submit") {
        OpenSubmitDialog("scripts/hiscoresubmit.lua");
    } else if (name == "submit_medals") {
        OpenSubmitDialog("scripts/medalsubmit.lua");
    }
    // Only state changes rerun UpdateButtons; scrolling has already redrawn above.
    if (changed) {
        UpdateText();
        RunUpdateButtons();
    }
    return handled;
}

void CHiscore::OpenSubmitDialog(const char* path) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = ShellUiScript();
    const CGameSettings* settings = CGameSettings::GetInstance();
    // No dialog is created unless the manager, script, settings and hiscore service are all
    // present.
    if (!manager || !script || !settings || !hiscores_) return;
    auto* dialog = new CHiscoreSubmit(this);
    // Names and passwords go to the dialog's script as values, never as script text.
    TString account;
    TString password;
    // The remembered account and password fill the form only when GetUserAccount reports them;
    // otherwise both fields start empty.
    const bool remembered = hiscores_->GetUserAccount(account, password);
    int score = 0;
    if (!hiscores_->GetPlayerScore(kUnsentLocalEntry, &score, nullptr, nullptr, 0)) score = 0;
    // These globals go on the shared UI script before the dialog's script runs and reads them.
    script->SetGlobal("gNameEdit", settings->GetCurrentUserName());
    script->SetGlobal("gAccountEdit", remembered ? account : TString());
    script->SetGlobal("gPassEdit", remembered ? password : TString());
    lua_State* state = script->GetState();
    lua_pushboolean(state, remembered ? 1 : 0);
    lua_setglobal(state, "gRemember");
    lua_pushnumber(state, score);
    lua_setglobal(state, "gEligibleScore");
    // The dialog is pushed before its script runs. A script that fails is only logged, and
    // SwitchModes(false) still runs to show the form.
    manager->PushModal(dialog);
    if (!manager->RunScript(dialog, path)) DebugLog("CHiscore: the submit dialog's script %s did not run", path);
    manager->DoLuaString(dialog, "SwitchModes(false)");
}

bool CHiscore::OnTimer() {
    // Only the two request states poll; in every other state the handler returns at once.
    if (state_ != kCategoriesRequested && state_ != kScoresRequested) return true;
    if (!hiscores_) return true;
    char message[kMessageSize] = {};
    bool accepted = false;
    const int status = hiscores_->CheckRequestStatus(message, sizeof message, &accepted);
    // Status 1 leaves the state for the next poll, 2 records message as the error, and any other
    // value counts as finished.
    if (status == 1) return true;
    if (status == 2) {
        errorText_ = message;
        state_ = kRequestFailed;
    } else if (state_ == kCategoriesRequested) {
        state_ = kScoresRequested;
        hiscores_->RequestScores(categoryIndex_);
        return true;
    } else {
        state_ = kGlobalShown;
    }
    UpdateText();
    RunUpdateButtons();
    // The whole screen is invalidated once the shown state has changed.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
    return true;
}

// Restarts the world fetch from the categories and records the outcome; UpdateText shows the
// server window until the table is in, then shows the outcome.
void CHiscore::OnScoreSubmitted(bool accepted) {
    state_ = kCategoriesRequested;
    if (hiscores_) hiscores_->RequestCategoryInformation();
    submitResult_ = accepted ? 1 : 2;
    UpdateText();
    RunUpdateButtons();
}

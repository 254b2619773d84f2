/*
 * Runs the tutorial as a queue of steps read once by Load and consumed by Advance. Start finds the
 * dialog windows, makes itself the object manager's sniffer and shows the first step. Posted
 * messages then reach OnMessage, which advances when the current step's end event comes. Mouse
 * clicks are allowed only on the objects the step names. The arrow effect and the sniffer
 * registration are shared state, released by RemoveArrow and StopWatching. Skip, the destructor
 * and the end of the queue all pass through those two.
 */
#include "game/shopfloor/CTutorialSystem.h"

#include <cmath>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindow.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/FloorServices.h"
#include "game/shopfloor/FloorStrings.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

// The arrow moves to its start, then to its end, each leg taking the period, and again.
constexpr int kArrowPreset = 2;
// It runs until the step takes it away.
constexpr int kArrowCounterForever = -1;

void SetOutcome(int outcome) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->SetCounter(kMetricsTutorial, outcome);
}

int Outcome() {
    const auto metrics = CMetrics::GetInstance();
    // Without a metrics object the outcome reads as running, so Advance does not try to record a
    // finish.
    return metrics ? metrics->GetCounter(kMetricsTutorial) : CTutorialSystem::kOutcomeRunning;
}

// "id" and "alt_id" of an end event; an absent or empty attribute names no event.
int EventId(const TXmlNode& element, const char* attribute) {
    // An empty text gives -1, the "no event" value, instead of whatever ToInt makes of it.
    const TString text = element.GetAttribute(attribute);
    return text.IsEmpty() ? -1 : text.ToInt();
}

// Each child element is optional; one that is absent leaves that part of the step at its default,
// for example no dialog and every object clickable.
CTutorialStep ReadStep(const TXmlNode& state) {
    CTutorialStep step;
    if (const TXmlNode* end = state.FindChild("end_event")) {
        step.endEvent = end->GetAttribute("id").ToInt();
        step.altEndEvent = EventId(*end, "alt_id");
    }
    if (const TXmlNode* dialog = state.FindChild("dialog")) {
        step.hasDialog = true;
        const TVec2 pos = ParsePoint(dialog->GetAttribute("pos"));
        // The position is parsed as floats and truncated toward zero, so "120,80" places the
        // dialog at x 120, y 80.
        step.dialogX = Velox::TruncateToInt32(pos.x);
        step.dialogY = Velox::TruncateToInt32(pos.y);
        step.text = LookUpFloorString(dialog->GetAttribute("string"));
    }
    if (const TXmlNode* arrow = state.FindChild("arrow")) {
        step.hasArrow = true;
        step.arrowStart = ParsePoint(arrow->GetAttribute("start"));
        step.arrowEnd = ParsePoint(arrow->GetAttribute("end"));
        step.arrowPeriod = arrow->GetAttribute("period").ToInt();
    }
    if (const TXmlNode* unlocks = state.FindChild("unlocks")) {
        // An "unlocks" without "clickable" yields an empty list, which IsClickable treats as every
        // object.
        step.clickables = SplitCommaList(unlocks->GetAttribute("clickable"));
    }
    return step;
}

// The play screen's window of that name (searched from its modal window), or null.
TWindow* ScreenWindow(const char* name) {
    CPlayState* play = CPlayState::GetInstance();
    if (play == nullptr) return nullptr;
    // The play screen may sit inside a modal window; the search then starts from that window so
    // the tutorial windows inside it are found.
    TWindow* holder = play->GetParentModal();
    if (holder == nullptr) holder = play;
    TWindow* window = holder->FindChild(name);
    if (window == nullptr) DebugLog("Tutorial: the play screen has no window \"%s\"", name);
    return window;
}

}  // namespace

CTutorialSystem::CTutorialSystem() {
    // The binding is kept in bindings_, so the Lua function lives only as long as this object.
    if (lua_State* script = FloorScriptState()) bindings_.Bind(script, "SkipTutorial", this, &CTutorialSystem::Skip);
    SetOutcome(kOutcomeRunning);
    if (CGameSettings* settings = CGameSettings::GetInstance()) settings->SetPlayerInt(kSeenPreference, 1);
}

CTutorialSystem::~CTutorialSystem() {
    if (const auto metrics = CMetrics::GetInstance()) metrics->StopTimer(kTutorialTimer);
    // RemoveArrow and StopWatching both check their own state, so the destructor is harmless after
    // Skip or the end of the tutorial.
    RemoveArrow();
    StopWatching();
}

void CTutorialSystem::Load() {
    // Cleared first, so loading twice replaces the steps instead of appending to them.
    steps_.clear();
    if (!FileExists(kDataFile)) {
        DebugLog("Tutorial: \"%s\" is missing; the tutorial has no steps", kDataFile);
        return;
    }
    TXmlNode document;
    document.Load(kDataFile);
    TXmlNode* tutorial = document.FindChild("tutorial");
    if (tutorial == nullptr) {
        DebugLog("Tutorial: \"%s\" holds no \"tutorial\"; the tutorial has no steps", kDataFile);
        return;
    }
    tutorial->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    // Only "state" children become steps, in file order; other elements are passed over.
    while (tutorial->GetNextChild(name, child)) {
        if (name == TString("state")) steps_.push_back(ReadStep(*child));
    }
}

void CTutorialSystem::Start() {
    dialog_ = ScreenWindow("tutorial_dialog");
    text_ = TText::Cast(ScreenWindow("tutorial_text"));
    // Any earlier registration is dropped before the current object manager is watched.
    StopWatching();
    watched_ = GetFloorContext().objects;
    if (watched_) watched_->SetSniffer(this);
    if (!steps_.empty()) {
        if (const auto metrics = CMetrics::GetInstance()) {
            metrics->ResetTimer(kTutorialTimer);
            metrics->StartTimer(kTutorialTimer);
        }
        // The lessons take their time: the day's clock waits for them.
        if (CClockObject* clock = CClockObject::GetInstance()) clock->Hide();
    }
    // With no steps this goes straight to the ending branch of Advance, and the clock is shown and
    // started.
    Advance();
}

void CTutorialSystem::Advance() {
    if (steps_.empty()) {
        if (const auto metrics = CMetrics::GetInstance()) metrics->StopTimer(kTutorialTimer);
        // Skip sets the skipped outcome before it calls Advance, and this check keeps that
        // outcome.
        if (Outcome() == kOutcomeRunning) SetOutcome(kOutcomeFinished);
        ShowDialog(false);
        // The day goes on as any story day, with its whole time on the clock.
        if (CClockObject* clock = CClockObject::GetInstance()) clock->ShowAndRun();
        return;
    }
    // The step is copied out before it is popped, so current_ stays valid for OnMessage and
    // IsClickable.
    current_ = steps_.front();
    steps_.pop_front();
    ShowDialog(current_.hasDialog);
    // The position is set even when the step hides the dialog; it only shows when a later step
    // makes it visible.
    if (dialog_) dialog_->SetPosition(current_.dialogX, current_.dialogY);
    if (text_) text_->SetText(current_.text);
    // A step without an arrow shows none, because OnMessage removed the previous one before
    // Advance ran.
    if (current_.hasArrow) MakeArrow(current_);
}

void CTutorialSystem::Skip() {
    // The outcome is set first, so Advance's check for a running outcome leaves it as skipped.
    SetOutcome(kOutcomeSkipped);
    RemoveArrow();
    steps_.clear();
    // Watching stops before Advance, so no further message can end a step of a tutorial that has
    // already ended.
    StopWatching();
    Advance();
    if (CLevel* level = CLevel::GetInstance()) level->EndDayIfComic();
}

void CTutorialSystem::OnMessage(Velox::CObject*, int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) {
    // -1 stands for "no event": a step without one is never ended by a message.
    if (id == -1) return;
    // Either of the two event ids ends the step.
    if (id != current_.endEvent && id != current_.altEndEvent) return;
    RemoveArrow();
    Advance();
}

bool CTutorialSystem::IsClickable(const Velox::CObject* obj) const {
    if (current_.clickables.empty()) return true;
    // When the step names objects, an object without a name can never match, so it is refused.
    if (obj == nullptr || obj->name.IsEmpty()) return false;
    for (const TString& name : current_.clickables) {
        if (name == obj->name) return true;
    }
    return false;
}

void CTutorialSystem::ShowDialog(bool show) {
    if (dialog_ == nullptr) return;
    const uint32_t flags = dialog_->GetWindowFlags();
    // Only the visible bit is switched; the window's other flags keep their values.
    dialog_->SetWindowFlags(show ? (flags | kWindowVisible) : (flags & ~kWindowVisible));
}

void CTutorialSystem::MakeArrow(const CTutorialStep& step) {
    // At most one arrow exists: an earlier arrow is removed before a new one is made.
    RemoveArrow();
    Velox::CEffectManager* effects = GetFloorContext().effects;
    if (effects == nullptr) return;
    Velox::CEffectDesc desc;
    desc.drawable = TTexture::Get(kArrowTexture, 0);
    desc.x = Velox::TruncateToInt32(step.arrowStart.x);
    desc.y = Velox::TruncateToInt32(step.arrowStart.y);
    desc.alpha = 255;
    desc.scale = 1.0f;
    desc.counter = kArrowCounterForever;
    desc.preset = kArrowPreset;
    const float period = float(step.arrowPeriod);
    using Velox::CEffectDesc;
    // Six words describe the two legs of the motion: start x, start y, period, then end x, end y,
    // period. With start 100,200, end 100,250 and period 500, the arrow moves between those points
    // taking 500 for each leg.
    desc.data = {CEffectDesc::Word(step.arrowStart.x), CEffectDesc::Word(step.arrowStart.y), CEffectDesc::Word(period),
                 CEffectDesc::Word(step.arrowEnd.x),   CEffectDesc::Word(step.arrowEnd.y),   CEffectDesc::Word(period)};
    effects->AddEffect(desc, &arrow_);
    hasArrow_ = true;
}

void CTutorialSystem::RemoveArrow() {
    // The flag makes removal happen once, even though Skip, OnMessage and the destructor all call
    // it.
    if (!hasArrow_) return;
    hasArrow_ = false;
    if (Velox::CEffectManager* effects = GetFloorContext().effects) effects->RemoveEffect(arrow_);
    arrow_ = {};
}

void CTutorialSystem::StopWatching() {
    // The sniffer is cleared only if it is still this object, so a sniffer set by someone else is
    // left in place.
    if (watched_ && watched_->GetSniffer() == this) watched_->SetSniffer(nullptr);
    watched_ = nullptr;
}

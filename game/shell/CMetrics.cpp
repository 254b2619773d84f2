/*
 * Keeps one shared metrics object that screens reach through GetInstance and record on. A timer
 * runs from StartTimer, which stamps the clock's seconds, to StopTimer, which adds the elapsed
 * seconds into its 32-bit total and clears the stamp; counters are set or added to directly. Each
 * recording call does nothing while no object is live, and the public setters check their index
 * first. A record is built by BeginRecord, AppendInt or AppendString, then EndRecord, in that
 * order; WriteLevelRecord and WriteSessionRecord run that sequence over fixed sets of values.
 */
#include "game/shell/CMetrics.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "game/shell/CGameSettings.h"

namespace {

// The program's reference: Create replaces it, so the earlier object goes once no other holder
// keeps a copy.
std::shared_ptr<CMetrics> gShared;
// Cleared first thing by the destructor: nothing is recorded by an object being torn down.
CMetrics* gLive = nullptr;

constexpr int kSessionTimer = 0;
constexpr int kStoryTimer = 1;
constexpr int kEndlessTimer = 2;
constexpr int kLevelTimer = 7;
constexpr int kTutorialTimer = 8;

std::int64_t SystemCalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Seconds add up in 64 bits and stop at the ends of what a total holds, never wrapping.
std::int32_t SaturatedSum(std::int64_t a, std::int64_t b) {
    // For example a total of 2147483000 plus 1000 seconds is held at 2147483647 instead of turning
    // negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

void CMetrics::Create(CalendarClock clock) { gShared = std::make_shared<CMetrics>(std::move(clock)); }

void CMetrics::Release() { gShared.reset(); }

std::shared_ptr<CMetrics> CMetrics::GetInstance() { return gShared; }

// An empty std::function is replaced by the system's calendar time, so clock_ is never empty.
CMetrics::CMetrics(CalendarClock clock) : clock_(clock ? std::move(clock) : SystemCalendarSeconds) {
    // Two outcomes the level and its tutorial fill in: -1 until known.
    counters_[1] = -1;
    counters_[2] = -1;
    // The recording calls only ask whether some object is live, not whether it is this one.
    gLive = this;
}

CMetrics::~CMetrics() {
    // Create builds the new object, which registers itself, before the old one goes; the old one
    // then leaves gLive pointing at its successor.
    if (gLive == this) gLive = nullptr;
}

bool CMetrics::IsTimer(int timer) const {
    if (timer >= 0 && timer < kTimerCount) return true;
    DebugLog("Metrics: there is no timer %d", timer);
    return false;
}

bool CMetrics::IsCounter(int counter) const {
    if (counter >= 0 && counter < kCounterCount) return true;
    DebugLog("Metrics: there is no counter %d", counter);
    return false;
}

void CMetrics::StartTimer(int timer) {
    if (!gLive || !IsTimer(timer)) return;
    // Starting a running timer again moves its stamp: the seconds since the earlier start are not
    // counted.
    timerStart_[timer] = clock_();
}

void CMetrics::StopTimer(int timer) {
    // A start stamp of 0 stands for a stopped timer; stopping sets it back to that.
    if (!gLive || !IsTimer(timer) || timerStart_[timer] == 0) return;
    timerTotal_[timer] = SaturatedSum(timerTotal_[timer], clock_() - timerStart_[timer]);
    timerStart_[timer] = 0;
}

void CMetrics::ResetTimer(int timer) {
    if (!gLive || !IsTimer(timer)) return;
    // Only the total is cleared: a running timer keeps its stamp and still adds its seconds when
    // stopped.
    timerTotal_[timer] = 0;
}

// Reading works even while no object is live; an index out of range logs and reads as 0.
int CMetrics::GetTimerTotal(int timer) const { return IsTimer(timer) ? timerTotal_[timer] : 0; }

int CMetrics::GetCounter(int counter) const { return IsCounter(counter) ? counters_[counter] : 0; }

void CMetrics::SetCounter(int counter, int value) {
    if (!gLive || !IsCounter(counter)) return;
    counters_[counter] = value;
}

void CMetrics::AddToCounter(int counter, int amount) {
    if (!gLive || !IsCounter(counter)) return;
    counters_[counter] += amount;
}

void CMetrics::BeginRecord(TString name) {
    if (!gLive) return;
    record_ = name;
    const std::time_t now = static_cast<std::time_t>(clock_());
    std::tm local{};
    char stamp[100] = "";
    // When the time cannot be made local the stamp stays empty and the record starts with its name
    // alone.
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, ", %d.%m.%Y, %H:%M:%S", &local);
    record_ += stamp;
}

void CMetrics::AppendInt(int value) {
    if (!gLive) return;
    record_ += TString::Format(", %d", value);
}

void CMetrics::AppendString(TString text) {
    if (!gLive) return;
    record_ += ", \"";
    record_ += text;
    record_ += "\"";
}

void CMetrics::EndRecord() {
    if (!gLive) return;
    // The log ends each line itself, so the record goes there without its "\r\n".
    DebugLog("%s", record_.CStr());
    record_ = "";
}

void CMetrics::WriteLevelRecord(TString name) {
    BeginRecord(name);
    // Counter 0, the level timer, counter 1, the tutorial timer, then counters 2 to 14: seventeen
    // values in all.
    AppendInt(counters_[0]);
    AppendInt(timerTotal_[kLevelTimer]);
    AppendInt(counters_[1]);
    AppendInt(timerTotal_[kTutorialTimer]);
    for (int counter = 2; counter < kCounterCount; ++counter) AppendInt(counters_[counter]);
    EndRecord();
}

void CMetrics::WriteSessionRecord() {
    BeginRecord("SessionData");
    AppendString(TPlatform::GetConfig("version", ""));
    // Seven totals in this order; timers 7, 8 and 9 are not part of the session record.
    for (int timer : {kSessionTimer, kStoryTimer, kEndlessTimer, 5, 3, 4, 6}) AppendInt(timerTotal_[timer]);
    EndRecord();
}

void CMetrics::SavePlayTimes() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!gLive || !settings) return;
    // Each player total (0 when none is stored) gains this object's total; the totals are not
    // reset, so a second call adds them again.
    for (const auto& [key, timer] :
         {std::pair{"Metrics_Story_Time", kStoryTimer}, std::pair{"Metrics_Endless_Time", kEndlessTimer}})
        settings->SetPlayerInt(key, SaturatedSum(settings->GetPlayerInt(key, 0), timerTotal_[timer]));
}

// Play metrics: ten timers that add up the seconds a screen or mode is in use, the level's
// counters, and one text record per noteworthy event (a finished level, a chosen upgrade, the end
// of the session). Records stay on this machine: each finished one is written to the debug log.
//
// Timers: 0 the session, 1 story play, 2 endless play, 6 the upgrade screen, 7 level play,
// 8 the tutorial; the others belong to the screens that start them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/TString.h"

class CMetrics {
public:
    static constexpr int kTimerCount = 10;
    static constexpr int kCounterCount = 15;

    // Calendar time in whole seconds.
    using CalendarClock = std::function<std::int64_t()>;

    // Replaces the instance; without a clock the system's calendar time is used.
    static void Create(CalendarClock clock = {});
    // Drops the program's reference; holders of a copy keep theirs.
    static void Release();
    // Empty before Create and after Release.
    static std::shared_ptr<CMetrics> GetInstance();

    explicit CMetrics(CalendarClock clock);
    ~CMetrics();
    CMetrics(const CMetrics&) = delete;
    CMetrics& operator=(const CMetrics&) = delete;

    // Indexes outside the timers or counters are refused with a log line.
    void StartTimer(int timer);
    // Adds the seconds since the start; nothing when the timer is not running.
    void StopTimer(int timer);
    void ResetTimer(int timer);
    int GetTimerTotal(int timer) const;

    int GetCounter(int counter) const;
    void SetCounter(int counter, int value);
    void AddToCounter(int counter, int amount);

    // A record: its name and the local date and time, then the values, each after ", "; texts in
    // double quotes as they are. EndRecord hands the finished line to the log and starts afresh.
    void BeginRecord(TString name);
    void AppendInt(int value);
    void AppendString(TString text);
    void EndRecord();

    void WriteLevelRecord(TString name);
    void WriteSessionRecord();
    // Adds the story and endless play times to the current player's totals.
    void SavePlayTimes();

private:
    bool IsTimer(int timer) const;
    bool IsCounter(int counter) const;

    CalendarClock clock_;
    std::array<std::int64_t, kTimerCount> timerStart_{};
    std::array<std::int32_t, kTimerCount> timerTotal_{};
    std::array<std::int32_t, kCounterCount> counters_{};
    TString record_;
};

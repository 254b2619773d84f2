// A task due at a time on a clock (or on platform time), optionally repeating with a period.
#pragma once

#include "framework/core/TTask.h"

#include <cstdint>

class TClock;

class TAnimTask : public TTask {
public:
    static constexpr uint32_t kStopped = 0xFFFFFFFFu;

    // Not owned; null runs on platform time. A new task is due at once.
    explicit TAnimTask(TClock* clock = nullptr);

    bool Ready(int phase) override;
    bool DoTask() override;
    // Until its due time; a stopped task, or one waiting on a paused clock, is due only when
    // something restarts it.
    uint32_t MillisecondsUntilReady() const override;
    // The work; false asks the list to remove and delete the task.
    virtual bool Animate() = 0;

    uint32_t Now() const;
    // Whether the task also runs, every time, in the drawing phase.
    void SetDrawPhase(bool drawPhase) { runInDrawPhase_ = drawPhase; }
    // Due after delay, counted from now when fromNow is set or the task is stopped, else from the
    // previous due time. A repeating task re-arms with the same delay; with catchUp a late task
    // runs several times in one pass until it is due in the future again.
    void Schedule(uint32_t delay, bool repeat, bool fromNow, bool catchUp);
    // Milliseconds past the due time (negative while waiting); kStopped as an int when stopped.
    int GetOverdue() const;
    void Stop();
    bool IsStopped() const { return nextDue_ == kStopped; }
    // Moves to another clock keeping the time left until due (or the lateness).
    void SetClock(TClock* clock);
    uint32_t GetNextDue() const { return nextDue_; }

private:
    // Later than this, a task starts afresh from now instead of catching up.
    static constexpr int kResynchroniseAfterMs = 1000;

    bool runInDrawPhase_ = false;
    uint32_t nextDue_;
    uint32_t period_ = 0;
    bool fromNow_ = false;
    bool catchUp_ = false;
    TClock* clock_;
};

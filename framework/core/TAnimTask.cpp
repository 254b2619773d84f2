/*
 * Decides when an animation task is due on its clock and re-arms it after each run, optionally
 * catching up missed periods.
 */
#include "framework/core/TAnimTask.h"

#include "framework/core/PlatformTime.h"
#include "framework/core/TClock.h"

TAnimTask::TAnimTask(TClock* clock) : clock_(clock) { nextDue_ = Now(); }

uint32_t TAnimTask::Now() const { return clock_ ? clock_->GetTime() : GetPlatformTime(); }

bool TAnimTask::Ready(int phase) {
    // The drawing phase ignores the due time entirely; Stop clears this flag.
    if (phase == 1) return runInDrawPhase_;
    if (IsStopped()) return false;
    // A signed difference survives the wrap of 32-bit time: due 0xFFFFFFF0, now 0x10 gives 32, so
    // the task is ready.
    return static_cast<int32_t>(Now() - nextDue_) >= 0;
}

bool TAnimTask::DoTask() {
    const uint32_t now = Now();
    // More than a second late starts afresh from now: 5000 ms late with period 100 runs once, not
    // 50 times.
    if (static_cast<int32_t>(now - nextDue_) > kResynchroniseAfterMs) nextDue_ = now;
    bool keep;
    do {
        // From the previous due time the cadence is kept: due 1000, period 100, run at 1030, next
        // due 1100.
        nextDue_ = fromNow_ ? now + period_ : nextDue_ + period_;
        keep = Animate();
        // A one-shot keeps its due time, so catching up could never end: it runs once per pass.
    } while (keep && catchUp_ && period_ != 0 && nextDue_ < now);
    return keep;
}

uint32_t TAnimTask::MillisecondsUntilReady() const {
    if (IsStopped()) return kNothingDue;
    const uint32_t now = Now();
    if (static_cast<int32_t>(now - nextDue_) >= 0) return 0;
    // A paused clock does not advance, so no wait can be counted.
    if (clock_ && clock_->IsPaused()) return kNothingDue;
    return MillisecondsUntil(nextDue_, now);
}

void TAnimTask::Schedule(uint32_t delay, bool repeat, bool fromNow, bool catchUp) {
    fromNow_ = fromNow;
    catchUp_ = catchUp;
    // A stopped task's due time is kStopped, so it always counts from now.
    nextDue_ = (!fromNow && !IsStopped()) ? nextDue_ + delay : Now() + delay;
    period_ = repeat ? delay : 0;
}

int TAnimTask::GetOverdue() const {
    if (IsStopped()) return static_cast<int>(kStopped);
    return static_cast<int32_t>(Now() - nextDue_);
}

void TAnimTask::Stop() {
    // Also leaves the drawing phase, so Ready is false in both phases.
    nextDue_ = kStopped;
    runInDrawPhase_ = false;
}

void TAnimTask::SetClock(TClock* clock) {
    if (IsStopped()) {
        clock_ = clock;
        return;
    }
    // The unsigned difference also carries lateness: 300 ms late keeps the task 300 ms late on the
    // new clock.
    const uint32_t untilDue = nextDue_ - Now();
    clock_ = clock;
    nextDue_ = Now() + untilDue;
}

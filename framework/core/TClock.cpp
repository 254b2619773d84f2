#include "framework/core/TClock.h"

#include "framework/core/PlatformTime.h"

uint32_t TClock::GetTime() const {
    if (paused_) return valueWhenPaused_;
    return base_ - pausedTotal_ + (GetPlatformTime() - startTick_);
}

void TClock::SetTime(uint32_t ms) {
    startTick_ = GetPlatformTime();
    base_ = valueWhenPaused_ = ms;
    pausedTotal_ = 0;
}

void TClock::Start() {
    if (!paused_) return;
    if (!started_) {
        SetTime(0);
        started_ = true;
    } else {
        // Count the pause as paused time, so the clock goes on from the value it stopped at.
        uint32_t runningValue = base_ - pausedTotal_ + (GetPlatformTime() - startTick_);
        pausedTotal_ += runningValue - valueWhenPaused_;
    }
    paused_ = false;
}

bool TClock::Pause() {
    if (paused_) return true;
    valueWhenPaused_ = GetTime();
    paused_ = true;
    return false;
}

void TClock::Reset() {
    SetTime(0);
    paused_ = true;
}

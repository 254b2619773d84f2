// A pausable millisecond clock on the platform's time; pausing it freezes everything timed on it.
// A new clock is paused at 0 until its first Start.
#pragma once

#include <cstdint>

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    uint32_t GetTime() const;
    // Sets the value without changing whether the clock runs.
    void SetTime(uint32_t ms);
    // The first start runs from 0; later starts resume from the value the clock was paused at.
    void Start();
    // True when the clock was already paused.
    bool Pause();
    // Back to 0 and paused.
    void Reset();
    bool IsPaused() const { return paused_; }

private:
    bool paused_ = true;
    bool started_ = false;
    uint32_t startTick_ = 0;
    uint32_t base_ = 0;
    uint32_t valueWhenPaused_ = 0;
    uint32_t pausedTotal_ = 0;
};

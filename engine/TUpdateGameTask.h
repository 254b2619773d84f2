// The fixed step of a game screen: a task on platform time, due 16 ms after it is made and then
// every 16 ms, that runs the screen's update once each time it is due. A late step is not caught
// up: it runs once and the next is due a full step later.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/TAnimTask.h"

class TUpdateGameTask : public TAnimTask {
public:
    static constexpr uint32_t kStepMs = 16;

    // The screen's update, run on every step.
    explicit TUpdateGameTask(std::function<void()> update);

    // Runs the update and keeps the task running.
    bool Animate() override;

private:
    std::function<void()> update_;
};

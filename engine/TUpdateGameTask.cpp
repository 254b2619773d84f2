/*
 * Wraps a screen's update in an animation task that runs it each time it is due and always asks to
 * keep running.
 */
#include "engine/TUpdateGameTask.h"

#include <utility>

TUpdateGameTask::TUpdateGameTask(std::function<void()> update) : update_(std::move(update)) {
    Schedule(kStepMs, true, true, false);
}

bool TUpdateGameTask::Animate() {
    update_();
    return true;
}

/*
 * Keeps a list of shutdown steps, without duplicates, that RunShutdownSteps calls newest first.
 */
#include "framework/core/ShutdownSteps.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex stepsLock;
std::vector<void (*)()>& Steps() {
    static std::vector<void (*)()> steps;
    return steps;
}

}  // namespace

void AddShutdownStep(void (*step)()) {
    std::lock_guard<std::mutex> guard(stepsLock);
    auto& steps = Steps();
    if (step && std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

void RunShutdownSteps() {
    std::vector<void (*)()> steps;
    {
        std::lock_guard<std::mutex> guard(stepsLock);
        // Steps run on a copy taken under the lock, so a step may itself call AddShutdownStep
        // without blocking.
        steps = Steps();
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
}

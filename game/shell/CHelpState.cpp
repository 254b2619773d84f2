/*
 * Starts the help play-metrics timer when the help window is made and stops it when the window is
 * destroyed.
 */
#include "game/shell/CHelpState.h"

#include "game/shell/CMetrics.h"

namespace {
constexpr int kHelpTimer = 4;
}  // namespace

CHelpState::CHelpState() {
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StartTimer(kHelpTimer);
}

CHelpState::~CHelpState() {
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StopTimer(kHelpTimer);
}

/*
 * Keeps the count of tips on the floor in one file-level integer.
 */
#include "game/shopfloor/LiveTipCount.h"

namespace {
int liveTips = 0;
}

int GetLiveTipCount() { return liveTips; }
void CountTipIn() { ++liveTips; }
void CountTipOut() {
    if (liveTips > 0) --liveTips;
}
void ClearLiveTipCount() { liveTips = 0; }

// What the game's main loop does for the play screen: makes "PlayState" a window type of the
// window scripts, and pauses the day when the application loses the focus.
#pragma once

#include "framework/core/TPlatformEvent.h"

class TWindowManager;

bool RegisterPlayScreen(TWindowManager& windows);
// On losing the application's activation, the running day opens its pause dialog; the day stays
// paused when the focus comes back.
void PauseDayOnDeactivation(const TPlatformEvent& event);

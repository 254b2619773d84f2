/*
 * Registers the play screen's window type and opens its pause dialog when the application loses
 * activation.
 */
#include "game/shopfloor/PlayScreenHooks.h"

#include "framework/ui/TWindowManager.h"
#include "game/shopfloor/CPlayState.h"

bool RegisterPlayScreen(TWindowManager& windows) {
    return windows.RegisterWindowType("PlayState", CPlayState::GetCreateFunction());
}

void PauseDayOnDeactivation(const TPlatformEvent& event) {
    // Only an activation event with data 0, losing the activation, acts; regaining it does nothing
    // here.
    if (event.type != kEventActivation || event.data != 0) return;
    if (CPlayState* play = CPlayState::GetInstance()) play->ShowPauseDialog(true);
}

/*
 * Registers the four front-screen window types with the window manager and reports whether all of
 * them succeeded.
 */
#include "game/shell/FrontScreenTypes.h"

#include "framework/ui/TWindowManager.h"
#include "game/shell/CCredits.h"
#include "game/shell/CHelpState.h"
#include "game/shell/CIntroState.h"
#include "game/shell/CMenuState.h"

bool RegisterFrontScreenTypes(TWindowManager* windows) {
    if (!windows) return false;
    bool registered = windows->RegisterWindowType("MenuState", CMenuState::GetCreateFunction());
    // The call comes before &&, so every type is still tried after an earlier one fails.
    registered = windows->RegisterWindowType("HelpWindow", CHelpState::GetCreateFunction()) && registered;
    registered = windows->RegisterWindowType("CreditsWindow", CCredits::GetCreateFunction()) && registered;
    registered = windows->RegisterWindowType("IntroState", CIntroState::GetCreateFunction()) && registered;
    return registered;
}

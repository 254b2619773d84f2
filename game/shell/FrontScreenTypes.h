// The window types of the screens in front of play, for the game's main to register once the UI
// script exists: "MenuState", "HelpWindow", "CreditsWindow" and "IntroState".
#pragma once

class TWindowManager;

// False when a type could not be registered (no UI script; logged by the manager).
bool RegisterFrontScreenTypes(TWindowManager* windows);

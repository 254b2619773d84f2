// The window types of the shell's dialogs, for the game's main to register once the UI script
// exists: "TextEdit" (the typing field, in place of the plain text field), "EnterNameWindow",
// "ChoosePlayerWindow" and "OptionsWindow".
#pragma once

class TWindowManager;

// False when a type could not be registered (no UI script; logged by the manager).
bool RegisterShellDialogTypes(TWindowManager* windows);

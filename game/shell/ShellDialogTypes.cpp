/*
 * Registers the four dialog window types with a window manager under the names the UI scripts use,
 * reporting whether every registration succeeded.
 */
#include "game/shell/ShellDialogTypes.h"

#include "framework/ui/TWindowManager.h"
#include "game/shell/CChoosePlayer.h"
#include "game/shell/CEnterName.h"
#include "game/shell/COptions.h"
#include "game/shell/TCustomTextEdit.h"

bool RegisterShellDialogTypes(TWindowManager* windows) {
    if (!windows) return false;
    // Each registration call sits left of the && so every type is still tried after an earlier one
    // fails; the result is true only if all four succeeded.
    bool registered = windows->RegisterWindowType("TextEdit", TCustomTextEdit::GetCreateFunction());
    registered = windows->RegisterWindowType("EnterNameWindow", CEnterName::GetCreateFunction()) && registered;
    registered = windows->RegisterWindowType("ChoosePlayerWindow", CChoosePlayer::GetCreateFunction()) && registered;
    registered = windows->RegisterWindowType("OptionsWindow", COptions::GetCreateFunction()) && registered;
    return registered;
}

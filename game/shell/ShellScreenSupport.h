// Small services the shell's screens share: the string table, the script state their functions
// are bound in, finding and showing the windows their scripts made, and the play screen under
// them.
#pragma once

#include "framework/core/TString.h"

class TWindow;
struct lua_State;
namespace Velox {
class CBaseState;
}

// The string table's text for the label; the label itself without a platform.
TString ShellString(const TString& label);
// The window scripts' state, or null without a window manager or script.
lua_State* ShellScriptState();
// The named window in the modal window that holds the screen (or in the screen itself), or null.
TWindow* FindScreenWindow(TWindow* screen, const char* name);
// Sets or clears the window's visible flag; nothing for null.
void ShowWindow(TWindow* window, bool show);
bool IsWindowShown(const TWindow* window);
// Replaces the text of a text window; nothing for null or another kind of window.
void SetWindowText(TWindow* window, const TString& text);
// The play screen of a running day, or null. The play screen belongs to the floor above the
// shell, so it is found by its class name among the open screens.
Velox::CBaseState* FindPlayScreen();

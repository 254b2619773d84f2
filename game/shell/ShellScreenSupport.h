// Small services the shell's screens share: the UI script and the script state their functions
// are bound in, the string table's texts, the current player's preferences, finding and showing
// the windows their scripts made, and the play screen under them.
#pragma once

#include "framework/core/TString.h"

class TPrefs;
class TText;
class TWindow;
class TWindowScript;
struct lua_State;
namespace Velox {
class CBaseState;
}

// Null while no window manager or no UI script exists.
TWindowScript* ShellUiScript();
// The window scripts' state, or null without a window manager or script.
lua_State* ShellScriptState();
// The text of a string-table label, "%1%" and "%2%" in it replaced by p1 and p2; the label itself
// while no string table has been read.
TString ShellString(const TString& label, const TString& p1 = "", const TString& p2 = "");
// The current player's preference; the fallback without settings.
int CurrentUserInt(const TString& key, int fallback);
// Writes and saves the current player's preference; nothing without settings.
void SetCurrentUserInt(const TString& key, int value);
// Sets or clears the visible bit of the named window below parent (any depth); quiet when absent.
void ShowChild(TWindow* parent, const TString& name, bool show);
// The named text window below parent (any depth); null when absent or not a text window.
TText* FindText(TWindow* parent, const TString& name);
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

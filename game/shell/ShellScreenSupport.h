// Small services the shell's screens share: the UI script, the string table's texts, the current
// player's preferences, and showing or hiding a named child window.
#pragma once

#include "framework/core/TString.h"

class TPrefs;
class TText;
class TWindow;
class TWindowScript;

// Null while no window manager or no UI script exists.
TWindowScript* ShellUiScript();
// The text of a string-table label, "%1%" in it replaced by p1; the label itself while there is
// no string table.
TString ShellString(const TString& label, const TString& p1 = "");
// The current player's preference; the fallback without settings.
int CurrentUserInt(const TString& key, int fallback);
// Writes and saves the current player's preference; nothing without settings.
void SetCurrentUserInt(const TString& key, int value);
// Sets or clears the visible bit of the named window below parent (any depth); quiet when absent.
void ShowChild(TWindow* parent, const TString& name, bool show);
// The named text window below parent (any depth); null when absent or not a text window.
TText* FindText(TWindow* parent, const TString& name);

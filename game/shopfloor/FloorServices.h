// What the floor's pieces take from the program around them, each safe to ask without it: the
// string table's texts and the window script the floor's functions are bound in.
#pragma once

#include "framework/core/TString.h"

struct lua_State;

// The text of the label; the label itself while there is no platform.
TString LookUpFloorString(const TString& label);

// The window script's state, or null while there is no window manager or script.
lua_State* FloorScriptState();

// What keeps a script from holding the whole program: a check every few thousand instructions that
// stops every script once a quit signal came (os::QuitSignals), and a ceiling on the memory of a
// state, the setting "scriptmemorylimit" in megabytes (0: none). Every state the host opens gets
// both; the coroutines of a state inherit the check.
#pragma once

#include <cstddef>

#include "framework/script/lua/lua.h"

inline constexpr int kInstructionsPerQuitCheck = 4096;
// A stopped script that caught the error is checked again this soon, then at every instruction.
inline constexpr int kInstructionsAfterAStop = 1000;
inline constexpr int kDefaultScriptMemoryLimitMegabytes = 1024;

// The text of the error that stops a script; it follows the script's name and line.
inline constexpr char kScriptStoppedForQuit[] = "script stopped: the program is quitting";

void ApplyScriptLimits(lua_State* state);

// The limit the setting asks for, in bytes (0: none).
std::size_t ScriptMemoryLimit();

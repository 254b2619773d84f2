// The animation library every animated sprite's script starts with: our Lua source built into the
// program, compiled once into a precompiled chunk named "ganimationscript" that each new sprite
// script runs.
#pragma once

#include <string>

#include "framework/script/lua/lua.h"

// Compiles the library now when it has not been compiled yet; the display layer calls it when it
// is made, so that no sprite pays for the parse.
void PrepareAnimationLibrary();
// The precompiled chunk; empty when the source does not compile (logged).
const std::string& GetAnimationLibraryChunk();
// Runs the library in the state, protected; false (logged) when that fails.
bool RunAnimationLibrary(lua_State* state);

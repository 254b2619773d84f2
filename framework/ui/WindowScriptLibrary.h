// The window-script library (framework/ui/WindowScriptLibrary.lua, embedded by the build as it
// stands), compiled and run when the UI script is made.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t kWindowScriptLibrary[];
extern const size_t kWindowScriptLibrarySize;

// The animation library's Lua source (framework/graphics/ganimationscript.lua, embedded by the
// build).
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t kAnimationLibrarySource[];
extern const size_t kAnimationLibrarySourceSize;

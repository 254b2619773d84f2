// The vector font built into the program (framework/graphics/BuiltInFont.mvec, embedded by the
// build), so text can be drawn when no font file is there.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t kBuiltInFont[];
extern const size_t kBuiltInFontSize;

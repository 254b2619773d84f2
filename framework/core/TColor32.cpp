#include "framework/core/TColor32.h"

#include <cmath>

namespace {

// Out-of-range channels keep the low byte of their truncated value, as the packing macros of the
// colour word do; values too large for an integer (or not numbers) give 0 rather than undefined results.
uint8_t channelByte(float channel) {
    double scaled = std::trunc(channel * 255.0);
    if (!(std::fabs(scaled) < 2147483648.0)) return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(scaled) & 0xFF);
}

}  // namespace

TColor32::TColor32(const TColor& color)
    : TColor32(channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)) {}

// Float to integer conversion for positions and sizes that come from data and arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Velox {

// Truncation toward zero; NaN gives 0 and values beyond the 32-bit range give its nearest end, so
// a wild coordinate never reaches an undefined conversion.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace Velox

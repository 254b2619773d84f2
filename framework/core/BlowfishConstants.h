/*
 * Declares, as extern arrays, the Blowfish starting P-array of 18 words and four S-boxes of 256
 * words each.
 */
#pragma once

#include <cstdint>

namespace blowfish_constants {

inline constexpr int kPArraySize = 18;
inline constexpr int kSBoxCount = 4;
inline constexpr int kSBoxSize = 256;

extern const std::uint32_t kInitialP[kPArraySize];
extern const std::uint32_t kInitialS[kSBoxCount][kSBoxSize];

}  // namespace blowfish_constants

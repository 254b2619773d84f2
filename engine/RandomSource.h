// Where the engine's effects and particles draw their random words. Each word is drawn in its own
// statement, in a fixed order, so that a seeded generator replays a scene exactly; tests hand in
// words of their own.
#pragma once

#include <cstdint>
#include <functional>

class TRandom;

namespace Velox {

using RandomSource = std::function<uint32_t()>;

// The platform's generator, or, while there is no platform, one of the engine's own.
RandomSource PlatformRandom();
// The given generator, which must outlive the source.
RandomSource GeneratorRandom(TRandom& generator);

}  // namespace Velox

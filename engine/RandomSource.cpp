/*
 * Builds random sources. One asks the platform for each word while a platform exists, else a
 * shared fallback generator; the other is bound to a caller's generator.
 */
#include "engine/RandomSource.h"

#include "framework/core/TPlatform.h"
#include "framework/core/TRandom.h"

namespace Velox {

RandomSource PlatformRandom() {
    return [] {
        if (TPlatform* platform = TPlatform::GetInstance()) return platform->Random();
        // Made on first use and shared by every platform source that runs while there is no
        // platform.
        static TRandom fallback;
        return fallback.GenRandInt32();
    };
}

RandomSource GeneratorRandom(TRandom& generator) {
    return [&generator] { return generator.GenRandInt32(); };
}

}  // namespace Velox

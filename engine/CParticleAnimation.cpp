#include "engine/CParticleAnimation.h"

#include "framework/core/DebugLog.h"

namespace Velox {

// The framework has no animated textures yet: every particle emitter runs without a picture.
std::shared_ptr<CParticleAnimation> LoadAnimatedTexture(const TString& name) {
    DebugLog("Particles: no animated texture for '%s'; the emitter draws nothing", name.CStr());
    return nullptr;
}

}  // namespace Velox

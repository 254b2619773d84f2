// The picture a particle shows: an animation of frames played once over the particle's life.
// Particle engines load theirs by name through a loader, so a screen (or a test) can choose how
// animations are made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/TString.h"

namespace Velox {

class CParticleAnimation {
public:
    virtual ~CParticleAnimation() = default;
    virtual int GetFrameCount() const = 0;
    virtual void SetCurrentFrame(int frame) = 0;
    // As a texture draws itself: centred on (x, y), rotation in radians.
    virtual void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) = 0;
};

// Null when the animation cannot be had; the emitter then runs without a picture.
using CParticleAnimationLoader = std::function<std::shared_ptr<CParticleAnimation>(const TString& name)>;

// The framework's animated textures, found by name.
std::shared_ptr<CParticleAnimation> LoadAnimatedTexture(const TString& name);

}  // namespace Velox

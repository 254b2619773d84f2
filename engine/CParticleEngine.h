// The particles of one game screen: up to twenty emitters, each started from a fixed preset at a
// point, rectangle or set of targets, moved every 16 ms and drawn above the objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CParticle.h"
#include "engine/CParticleAnimation.h"
#include "engine/RandomSource.h"

namespace Velox {

class CParticleEngine {
public:
    static constexpr int kMaxEmitters = 20;
    // Milliseconds of one update.
    static constexpr int32_t kStepMs = 16;

    // Spawning draws from random (by default the platform's generator); animations are made by
    // loader (by default the framework's animated textures).
    explicit CParticleEngine(RandomSource random = PlatformRandom(),
                             CParticleAnimationLoader loader = &LoadAnimatedTexture);
    virtual ~CParticleEngine();
    CParticleEngine(const CParticleEngine&) = delete;
    CParticleEngine& operator=(const CParticleEngine&) = delete;

    // Starts count particles of the preset in the first free slot (a freed slot before a new one)
    // and returns the slot, or -1 when all twenty are busy, the preset is not 0 to 16, the count
    // is below 1 or the data lacks what the preset's kind needs. A continuous emitter respawns
    // its particles as they die until it is stopped.
    int StartEmitter(int preset, int count, bool continuous, const CParticleData* data, int extra);
    // Lets the emitter's particles die out; with a final preset (not -1) they first fly apart at
    // that preset's speed. Nothing happens for a slot that is free, ending or not in use. True.
    bool StopEmitter(int emitter, int finalPreset);

    void Update();
    // Every shown particle with its animation's frame for its age; only in 2-D drawing.
    void Draw();
    // Whether the particles would draw a different picture than at the last call: one shown,
    // gone, moved or showing another frame.
    bool TakePictureChange();

    int GetEmitterCount() const { return emitterCount_; }
    const CParticleEmitter& GetEmitter(int slot) const { return emitters_[size_t(slot)]; }

private:
    // What drawing one particle reads. The animation is held, so that another cannot come at its
    // address.
    struct DrawnParticle {
        std::shared_ptr<CParticleAnimation> animation;
        int frame;
        float x, y;
        friend bool operator==(const DrawnParticle&, const DrawnParticle&) = default;
    };

    // Calls draw(animation, frame, particle) for every particle shown, in drawing order.
    template <typename Visit>
    void ForEachShown(Visit&& draw);
    void Spawn(CParticleEmitter& emitter, int index);
    void Spread(CParticleEmitter& emitter, float speed);
    void TakePicture(CParticleEmitter& emitter);

    RandomSource random_;
    CParticleAnimationLoader loader_;
    std::array<CParticleEmitter, kMaxEmitters> emitters_;
    // Slots in use so far: grows, never shrinks.
    int emitterCount_ = 0;
    // The particles shown as the last TakePictureChange saw them, in drawing order.
    std::vector<DrawnParticle> reported_;
};

}  // namespace Velox

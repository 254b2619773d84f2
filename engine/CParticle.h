// Particles, the emitters that hold them, the fixed presets emitters start from, and the data a
// caller gives an emitter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/CParticleAnimation.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

class TTexture;

namespace Velox {

// How particles are spawned and how they move; each kind reads its own part of the data.
enum class CParticleKind : int32_t {
    HomeToTargets = 0,   // from a random point of a 300 x 300 square to the targets given
    InRectangle = 1,     // still, at a random point of the rectangle
    OnOutline = 2,       // still, at a random point of the rectangle's outline
    Scatter = 3,         // from the point with a random velocity (no preset starts one)
    Fountain = 4,        // from the point upwards, spread sideways, falling by the acceleration
    Burst = 5,           // from the point in every direction
    Ring = 6,            // ten evenly turned directions from the point, all at once
    DriftInRectangle = 7,
    DriftFromRectangle = 8,
    Staggered = 9,       // one particle first, the rest on the next update
    InPicture = 10,      // at the opaque pixels of a picture centred on the point
    AtPoint = 11,
};

struct CParticlePreset {
    int32_t kind;
    const char* animation;
    // Milliseconds: every particle lives `life`; `delayRange` spreads their first showing.
    int32_t life;
    int32_t delayRange;
    // Kind 4's particles fall by this much more every update.
    float fall;
    // Kept with the preset; no kind reads it.
    float secondFloat;
    // The largest speed, in pixels per update, of the kinds that spread velocities.
    float speed;
};

inline constexpr int kParticlePresetCount = 17;
// preset must be 0 to kParticlePresetCount - 1.
const CParticlePreset& GetParticlePreset(int preset);

// What a caller hands an emitter; each kind reads the fields it needs.
struct CParticleData {
    // Where the particles start (kinds 3 to 6, 11), or where the picture of kind 10 is centred.
    TVec2 point;
    // Where particles are placed (kinds 1, 2, 7 and 8).
    TRect rectangle;
    // Kind 0: the particles' targets, one entry each.
    std::vector<int16_t> targetsX;
    std::vector<int16_t> targetsY;
    // Kind 10: the picture whose opaque pixels place the particles. Kind 9: a second animation.
    TString secondPicture;
    // Called once, when the first particle homing to its target arrives.
    std::function<void()> onArrival;
};

struct CParticle {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float ax = 0.0f, ay = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    bool homing = false;
    // Milliseconds left to live, and before the particle is first shown.
    int32_t life = 0;
    int32_t delay = 0;
    int32_t totalLife = 0;
};

// The frame of an animation of `frames` frames that a particle with life ms left of totalLife
// shows: the animation plays once over the particle's life.
int ParticleFrame(int32_t life, int32_t totalLife, int frames);

struct CParticleEmitter {
    CParticlePreset preset{};
    // Empty while the slot is free.
    std::vector<CParticle> particles;
    // No more respawning: the emitter frees itself when all its particles are dead.
    bool ending = false;
    std::unique_ptr<CParticleData> data;
    int32_t extra = 0;
    int32_t timer = 0;
    std::shared_ptr<CParticleAnimation> animation;
    std::shared_ptr<CParticleAnimation> secondAnimation;
    // Kind 10: the picture's size and its opaque pixels, as offsets from its top-left corner.
    std::shared_ptr<TTexture> picture;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    std::vector<TPoint> opaquePixels;
};

}  // namespace Velox

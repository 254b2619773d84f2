// Where particles are born and how fast they go, by the kind of their emitter.
#include <cmath>

#include "engine/CParticleEngine.h"
#include "engine/FloatToInt.h"

namespace Velox {

namespace {

// A random word reduced to 0 .. range - 1; no word is drawn for an empty range, which adds 0.
int32_t RandomTerm(const RandomSource& random, int64_t range) {
    if (range <= 0) return 0;
    return int32_t(random() % uint64_t(range));
}

// The speed scaled to a range of random words, multiplied in float and truncated as the presets
// were tuned (0.7 gives 1400).
int32_t SpeedRange(float speed, float factor) { return TruncateToInt32(factor * speed); }

// A random velocity component within -speed .. speed, for a range n = SpeedRange(speed, 2000).
float SpreadComponent(const RandomSource& random, int32_t n) {
    return float(RandomTerm(random, n) - n / 2) / 1000.0f;
}

// A random point of the rectangle, each coordinate kept to 16 bits; an empty or inverted side
// adds nothing.
TVec2 PointInRectangle(const RandomSource& random, const TRect& r) {
    const int64_t x = int64_t(r.left) + RandomTerm(random, int64_t(r.right) - r.left);
    const int64_t y = int64_t(r.top) + RandomTerm(random, int64_t(r.bottom) - r.top);
    return TVec2(float(int16_t(x)), float(int16_t(y)));
}

// A random point on the rectangle's outline, walked clockwise from the top-left corner (top
// edge, right edge, bottom edge backwards, left edge upwards), jittered across the edge.
TVec2 PointOnOutline(const RandomSource& random, const TRect& r) {
    const int64_t width = std::max<int64_t>(int64_t(r.right) - r.left, 0);
    const int64_t height = std::max<int64_t>(int64_t(r.bottom) - r.top, 0);
    const int64_t along = RandomTerm(random, 2 * (width + height));
    const int64_t across = RandomTerm(random, 10) - 5;
    int64_t x, y;
    if (along < width) {
        x = r.left + along;
        y = r.top + across;
    } else if (along < width + height) {
        x = r.right + across;
        y = r.top + (along - width);
    } else if (along < 2 * width + height) {
        x = r.right - (along - width - height);
        y = r.bottom + across;
    } else {
        x = r.left + across;
        y = r.bottom - (along - 2 * width - height);
    }
    return TVec2(float(x), float(y));
}

}  // namespace

void CParticleEngine::Spawn(CParticleEmitter& emitter, int index) {
    CParticle& p = emitter.particles[size_t(index)];
    const CParticlePreset& preset = emitter.preset;
    const CParticleData& data = *emitter.data;
    p.totalLife = preset.life;
    const int32_t n = SpeedRange(preset.speed, 2000.0f);
    switch (CParticleKind(preset.kind)) {
    case CParticleKind::HomeToTargets: {
        p.x = float(RandomTerm(random_, 300));
        p.y = float(RandomTerm(random_, 300));
        p.targetX = float(data.targetsX[size_t(index)]);
        p.targetY = float(data.targetsY[size_t(index)]);
        // Twice the speed that would take the whole life: it arrives half-way through.
        const int32_t updates = std::max(preset.life / kStepMs, 1);
        p.vx = 2.0f * (p.targetX - p.x) / float(updates);
        p.vy = 2.0f * (p.targetY - p.y) / float(updates);
        p.homing = true;
        break;
    }
    case CParticleKind::InRectangle: {
        const TVec2 at = PointInRectangle(random_, data.rectangle);
        p.x = at.x;
        p.y = at.y;
        break;
    }
    case CParticleKind::OnOutline: {
        const TVec2 at = PointOnOutline(random_, data.rectangle);
        p.x = at.x;
        p.y = at.y;
        break;
    }
    case CParticleKind::Scatter:
        p.x = data.point.x;
        p.y = data.point.y;
        p.vx = float(RandomTerm(random_, n)) / 1000.0f - preset.speed;
        p.vy = float(RandomTerm(random_, SpeedRange(preset.speed, 1000.0f))) / 1000.0f;
        break;
    case CParticleKind::Fountain:
        p.x = data.point.x;
        p.y = data.point.y;
        p.vx = SpreadComponent(random_, n);
        p.vy = -float(n) / 1000.0f;
        p.ay = preset.fall;
        break;
    case CParticleKind::Burst:
        p.x = data.point.x;
        p.y = data.point.y;
        p.vx = SpreadComponent(random_, n);
        p.vy = SpreadComponent(random_, n);
        break;
    case CParticleKind::Ring: {
        p.x = data.point.x;
        p.y = data.point.y;
        // Pi as the ring was tuned with it.
        const float angle = float(36 * index) * 3.14f / 180.0f;
        p.vx = std::cos(angle) * preset.speed;
        p.vy = std::sin(angle) * preset.speed;
        p.life = preset.life;
        p.delay = 20;
        return;
    }
    case CParticleKind::DriftInRectangle:
    case CParticleKind::DriftFromRectangle: {
        const TVec2 at = PointInRectangle(random_, data.rectangle);
        p.x = at.x;
        p.y = at.y;
        p.vx = SpreadComponent(random_, n);
        p.vy = SpreadComponent(random_, n);
        break;
    }
    case CParticleKind::Staggered:
        break;
    case CParticleKind::InPicture:
        if (emitter.opaquePixels.empty()) {
            p.x = data.point.x;
            p.y = data.point.y;
        } else {
            const TPoint& pixel = emitter.opaquePixels[size_t(RandomTerm(random_, int64_t(emitter.opaquePixels.size())))];
            // The picture is centred on the point, taken as whole pixels.
            p.x = float(int64_t(TruncateToInt32(data.point.x)) - emitter.pictureWidth / 2 + pixel.x);
            p.y = float(int64_t(TruncateToInt32(data.point.y)) - emitter.pictureHeight / 2 + pixel.y);
        }
        break;
    case CParticleKind::AtPoint:
        p.x = data.point.x;
        p.y = data.point.y;
        break;
    }
    p.life = preset.life;
    if (preset.delayRange != 0) p.delay = RandomTerm(random_, preset.delayRange);
}

void CParticleEngine::Spread(CParticleEmitter& emitter, float speed) {
    const int32_t wide = SpeedRange(speed, 2000.0f);
    for (CParticle& p : emitter.particles) {
        if (emitter.preset.kind == int32_t(CParticleKind::Scatter)) {
            p.vx = float(RandomTerm(random_, wide)) / 1000.0f - speed;
            p.vy = float(RandomTerm(random_, SpeedRange(speed, 1000.0f))) / 1000.0f;
        } else if (emitter.preset.kind == int32_t(CParticleKind::Fountain)) {
            p.vx = (float(RandomTerm(random_, wide)) - 1000.0f * speed) / 1000.0f;
            const int32_t second = RandomTerm(random_, wide);
            p.vy = (float(second) - 1000.0f * speed) / 1000.0f;
        }
    }
}

}  // namespace Velox

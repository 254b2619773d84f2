/*
 * Runs the particle emitters of one screen. StartEmitter checks a preset and its data, claims a
 * slot, copies the caller's data and spawns the first particles. Update moves every live emitter
 * by one 16 ms step, respawns the dead particles of continuous emitters, and empties an ending
 * emitter once none of its particles live. Draw and TakePictureChange both walk the shown
 * particles through ForEachShown, so what is drawn and what is compared are the same set. A slot
 * counts as free exactly when its particle list is empty.
 */
#include "engine/CParticleEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TTexture.h"

namespace Velox {

namespace {

constexpr int32_t kStepMs = CParticleEngine::kStepMs;

// Lowers a count of milliseconds by one update, stopping at the bottom of the range.
void CountDown(int32_t& ms) {
    // Stops at the bottom so that a dead particle of an ending emitter, which keeps counting down
    // each update, cannot wrap from the minimum to a large positive life.
    if (ms >= std::numeric_limits<int32_t>::min() + kStepMs) ms -= kStepMs;
}

}  // namespace

// Picks the frame from the share of life already used, so one pass of the frames plays over a
// whole life; a zero or negative total life or frame count gives frame 0.
int ParticleFrame(int32_t life, int32_t totalLife, int frames) {
    if (totalLife <= 0 || frames <= 0) return 0;
    // With 10 frames and a total life of 1000, a life of 750 gives 10 - 7.5 = 2.5, so frame 2; a
    // full life gives 0, and a spent life gives 10, which is held at frame 9.
    const float played = float(frames) - float(life) / float(totalLife) * float(frames);
    if (played <= 0.0f) return 0;
    return played >= float(frames - 1) ? frames - 1 : int(played);
}

CParticleEngine::CParticleEngine(RandomSource random, CParticleAnimationLoader loader)
    : random_(std::move(random)), loader_(std::move(loader)) {}

CParticleEngine::~CParticleEngine() = default;

int CParticleEngine::StartEmitter(int preset, int count, bool continuous, const CParticleData* data, int extra) {
    if (preset < 0 || preset >= kParticlePresetCount) {
        DebugLog("StartEmitter: no particle preset %d", preset);
        return -1;
    }
    if (count < 1) {
        DebugLog("StartEmitter: preset %d asked for %d particles", preset, count);
        return -1;
    }
    // Indexes the table without a check, so the range test above must come first.
    const CParticlePreset& chosen = GetParticlePreset(preset);
    if (!data) {
        DebugLog("StartEmitter: preset %d needs data and has none", preset);
        return -1;
    }
    // Spawn reads targetsX[index] and targetsY[index] for every index below count, so both lists
    // need at least count entries.
    if (chosen.kind == int32_t(CParticleKind::HomeToTargets) &&
        (data->targetsX.size() < size_t(count) || data->targetsY.size() < size_t(count))) {
        DebugLog("StartEmitter: preset %d needs %d targets and has %u", preset, count,
                 unsigned(std::min(data->targetsX.size(), data->targetsY.size())));
        return -1;
    }
    // Reuses a freed slot before growing: with slots 0 and 2 busy and slot 1 freed, the result is
    // 1.
    int slot = 0;
    while (slot < emitterCount_ && !emitters_[size_t(slot)].particles.empty()) ++slot;
    if (slot == emitterCount_) {
        if (emitterCount_ == kMaxEmitters) {
            DebugLog("StartEmitter: all %d emitters are busy", kMaxEmitters);
            return -1;
        }
        ++emitterCount_;
    }
    CParticleEmitter& emitter = emitters_[size_t(slot)];
    emitter.preset = chosen;
    emitter.ending = !continuous;
    // The emitter owns its own copy, so the caller's data need not outlive this call.
    emitter.data = std::make_unique<CParticleData>(*data);
    emitter.extra = extra;
    emitter.timer = 0;
    // Without a loader or an animation the particles still move, but ForEachShown skips the
    // emitter.
    emitter.animation = loader_ ? loader_(chosen.animation) : nullptr;
    if (chosen.kind == int32_t(CParticleKind::Staggered) && loader_ && !data->secondPicture.IsEmpty())
        emitter.secondAnimation = loader_(data->secondPicture);
    emitter.particles.assign(size_t(count), CParticle{});
    // Must run before spawning, since an InPicture spawn draws from the opaque pixels listed here.
    if (chosen.kind == int32_t(CParticleKind::InPicture)) TakePicture(emitter);
    // A Staggered emitter starts only particle 0; the others are born only when Update finds them
    // dead while the emitter is not ending.
    const int spawned = chosen.kind == int32_t(CParticleKind::Staggered) ? 1 : count;
    for (int j = 0; j < spawned; ++j) Spawn(emitter, j);
    return slot;
}

bool CParticleEngine::StopEmitter(int emitterIndex, int finalPreset) {
    if (emitterIndex < 0 || emitterIndex >= emitterCount_) return true;
    CParticleEmitter& emitter = emitters_[size_t(emitterIndex)];
    // A second stop returns before Spread, so the particles are not thrown apart twice.
    if (emitter.particles.empty() || emitter.ending) return true;
    emitter.ending = true;
    if (finalPreset == -1) return true;
    if (finalPreset < 0 || finalPreset >= kParticlePresetCount) {
        DebugLog("StopEmitter: no particle preset %d; the particles fly on", finalPreset);
        return true;
    }
    const CParticlePreset& final = GetParticlePreset(finalPreset);
    // Only the kind is taken, and it chooses which velocities Spread rewrites; the life, animation
    // and data stay as they were.
    emitter.preset.kind = final.kind;
    Spread(emitter, final.speed);
    return true;
}

void CParticleEngine::TakePicture(CParticleEmitter& emitter) {
    const TString& name = emitter.data->secondPicture;
    emitter.picture = name.IsEmpty() ? nullptr : TTexture::Get(name, 0);
    if (!emitter.picture) {
        DebugLog("StartEmitter: no picture '%s' to place particles on; they start at the point", name.CStr());
        return;
    }
    emitter.pictureWidth = emitter.picture->GetWidth();
    emitter.pictureHeight = emitter.picture->GetHeight();
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!emitter.picture->Lock(&pixels, &pitch)) {
        DebugLog("StartEmitter: the picture '%s' cannot be read; particles start at the point", name.CStr());
        return;
    }
    // Listed once, so that a spawn picks an opaque pixel in one draw instead of searching.
    for (int y = 0; y < emitter.pictureHeight; ++y) {
        for (int x = 0; x < emitter.pictureWidth; ++x) {
            // A pixel counts as opaque when its top byte is non-zero; the pitch is counted in
            // 32-bit pixels.
            if (pixels[size_t(y) * size_t(pitch) + size_t(x)] >> 24) emitter.opaquePixels.push_back({x, y});
        }
    }
    emitter.picture->Unlock();
    if (emitter.opaquePixels.empty())
        DebugLog("StartEmitter: the picture '%s' is clear; particles start at the point", name.CStr());
}

void CParticleEngine::Update() {
    for (int slot = 0; slot < emitterCount_; ++slot) {
        CParticleEmitter& emitter = emitters_[size_t(slot)];
        if (emitter.particles.empty()) continue;
        if (emitter.timer > 0) emitter.timer -= kStepMs;
        bool anyAlive = false;
        for (size_t j = 0; j < emitter.particles.size(); ++j) {
            CParticle& p = emitter.particles[j];
            // A delayed particle neither ages nor moves until its delay has run out.
            if (p.delay > 0) {
                p.delay -= kStepMs;
            } else {
                CountDown(p.life);
                // Moves by the old velocity first, then applies the acceleration.
                p.x += p.vx;
                p.y += p.vy;
                p.vx += p.ax;
                p.vy += p.ay;
                if (p.homing) {
                    const float now = std::hypot(p.x - p.targetX, p.y - p.targetY);
                    const float next = std::hypot(p.x + p.vx - p.targetX, p.y + p.vy - p.targetY);
                    // Arrival is the first step that would not bring the particle closer, which
                    // covers passing the target and standing still.
                    if (next >= now) {
                        p.life = 0;
                        // Cleared before it runs, so it runs once even if it starts or stops emitters.
                        std::function<void()> arrival = std::exchange(emitter.data->onArrival, nullptr);
                        if (arrival) arrival();
                    }
                }
                // A continuous emitter refills a dead particle in the same update it died.
                if (p.life <= 0 && !emitter.ending) Spawn(emitter, int(j));
            }
            // Reads the particle again, because Spawn may just have given it a new life.
            anyAlive = anyAlive || emitter.particles[j].life > 0;
        }
        // Resetting the whole emitter empties its particles, which frees the slot; emitterCount_
        // stays as it is.
        if (emitter.ending && !anyAlive) emitter = CParticleEmitter{};
    }
}

template <typename Visit>
void CParticleEngine::ForEachShown(Visit&& draw) {
    for (int slot = 0; slot < emitterCount_; ++slot) {
        CParticleEmitter& emitter = emitters_[size_t(slot)];
        if (emitter.particles.empty() || !emitter.animation) continue;
        const int frames = emitter.animation->GetFrameCount();
        if (frames <= 0) continue;
        for (const CParticle& p : emitter.particles) {
            if (p.life <= 0 || p.delay > 0) continue;
            draw(emitter.animation, ParticleFrame(p.life, p.totalLife, frames), p);
        }
    }
}

void CParticleEngine::Draw() {
    ForEachShown([](const std::shared_ptr<CParticleAnimation>& animation, int frame, const CParticle& p) {
        // All particles of an emitter share one animation, so the frame is set just before each
        // draw.
        animation->SetCurrentFrame(frame);
        animation->DrawAt(p.x, p.y, 1.0f, 1.0f, 0.0f, 0);
    });
}

bool CParticleEngine::TakePictureChange() {
    std::vector<DrawnParticle> shown;
    // The last count is only a guess at the size needed.
    shown.reserve(reported_.size());
    ForEachShown([&shown](const std::shared_ptr<CParticleAnimation>& animation, int frame, const CParticle& p) {
        shown.push_back({animation, frame, p.x, p.y});
    });
    // Compares animation, frame and position particle by particle in drawing order, so the same
    // particles in a new order also count as a change.
    if (shown == reported_) return false;
    reported_ = std::move(shown);
    return true;
}

}  // namespace Velox

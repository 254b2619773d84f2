// A busier floor than any level makes: 400 objects (half walking with an automatic depth key, 50
// messages a step), 20 emitters of 100 particles of mixed kinds and 40 effects, all drawing from
// one seeded generator. The benchmark times it; a test replays it to show that a seed replays.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "engine/CStateObject.h"
#include "framework/core/TRandom.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"

namespace busy {

constexpr int kObjects = 400;
constexpr int kMessagesPerStep = 50;
constexpr int kEmitters = 20;
constexpr int kParticlesPerEmitter = 100;
constexpr int kEffects = 40;

// Walks up and down a strip of the floor and changes state on a timer, as customers and the player
// do; fixed objects only count their timers, as stations do.
class FloorObject : public Velox::CStateObject {
public:
    FloorObject(int index, bool walking, std::shared_ptr<TTexture> picture)
        : speed_(walking ? float(1 + index % 3) : 0.0f) {
        flags = kUpdated | kVisible | kReceivesMessages | (walking ? kAutoDepth : kDepthOnAdd);
        kind = index % 4;
        size = {60, float(40 + index % 50)};
        position = {float((index * 53) % 800), float(100 + (index * 29) % 450)};
        wantedState = 0;
        sprite = TSprite::Create(0, std::move(picture));
    }

    void Update() override {
        CStateObject::Update();
        if (stateChanged) timerMs = 400 + 16 * (currentState % 7);
        if (timerMs <= 0) wantedState = currentState + 1;
        position.y += speed_;
        if (position.y > 560 || position.y < 100) speed_ = -speed_;
    }

    void OnMessage(int id, CObject*, uint32_t param1, uint32_t, uint32_t) override { handled_ += uint32_t(id) + param1; }

private:
    float speed_;
    uint32_t handled_ = 0;
};

// A particle animation of one picture.
class PictureAnimation : public Velox::CParticleAnimation {
public:
    explicit PictureAnimation(std::shared_ptr<TTexture> picture) : picture_(std::move(picture)) {}
    int GetFrameCount() const override { return 4; }
    void SetCurrentFrame(int) override {}
    void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) override {
        if (picture_) picture_->DrawAt(x, y, alpha, scale, rotation, flags);
    }

private:
    std::shared_ptr<TTexture> picture_;
};

class Scene : public Velox::CEffectListener {
public:
    // Pictures are made when a display exists; without one the scene runs and draws nothing.
    explicit Scene(uint32_t seed)
        : objectPicture_(TTexture::Create(48, 64, true)),
          particlePicture_(TTexture::Create(8, 8, true)),
          effectPicture_(TTexture::Create(64, 24, true)),
          effects(Velox::GeneratorRandom(random)),
          particles(Velox::GeneratorRandom(random), [this](const TString&) {
              return std::make_shared<PictureAnimation>(particlePicture_);
          }) {
        random.InitGenRand(seed);
        for (int i = 0; i < kObjects; ++i) {
            floor.push_back(new FloorObject(i, i % 2 == 1, objectPicture_));
            objects.AddObject(floor.back());
        }
        const int presets[kEmitters] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 15, 16, 14, 8, 9, 10, 2, 13, 15};
        for (int e = 0; e < kEmitters; ++e) {
            Velox::CParticleData data;
            data.point = TVec2(float(40 * e), float(300 + 5 * e));
            data.rectangle = TRect(20 * e, 100, 20 * e + 150, 220);
            for (int j = 0; j < kParticlesPerEmitter; ++j) {
                data.targetsX.push_back(int16_t(400 + j));
                data.targetsY.push_back(int16_t(50 + 2 * j));
            }
            particles.StartEmitter(presets[e], kParticlesPerEmitter, true, &data, 0);
        }
        for (int i = 0; i < kEffects; ++i) StartEffect(i);
    }

    void OnEffectFinished(uintptr_t word) override { StartEffect(int(word) + kEffects); }

    // One 16 ms step of the base state, with the floor's messages.
    void Update() {
        for (int m = 0; m < kMessagesPerStep; ++m) {
            Velox::CObject* target = floor[random.GenRandInt32() % kObjects];
            Velox::CObject* sender = floor[random.GenRandInt32() % kObjects];
            objects.PostMessage(target, int(random.GenRandInt32() % 12), sender, random.GenRandInt32() % 5, 0, 0);
        }
        objects.Update();
        effects.Update();
        particles.Update();
    }

    // Objects, then particles, then effects, as the base state draws them.
    void Draw() {
        objects.Draw();
        particles.Draw();
        effects.Draw();
    }

    // FNV-1a over every field of every effect and particle.
    uint64_t Digest() const {
        uint64_t hash = 1469598103934665603ull;
        const auto mix = [&hash](uint64_t value) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= (value >> (byte * 8)) & 0xFF;
                hash *= 1099511628211ull;
            }
        };
        const auto f = [&mix](float v) { mix(std::bit_cast<uint32_t>(v)); };
        for (const auto& e : effects.GetEffects()) {
            for (float v : {e->x, e->y, e->alpha, e->angle, e->scale, e->dx, e->dy, e->dAlpha, e->dAngle, e->dScale, e->ax,
                            e->ay, e->aScale, e->targetX, e->targetY, e->targetAlpha, e->targetAngle, e->targetScale})
                f(v);
            for (int64_t v : {int64_t(e->counter), int64_t(e->targetCounter), int64_t(e->waitMask), int64_t(e->keepMask),
                              int64_t(e->stepIndex), int64_t(e->id)})
                mix(uint64_t(v));
        }
        mix(uint64_t(particles.GetEmitterCount()));
        for (int slot = 0; slot < particles.GetEmitterCount(); ++slot) {
            const Velox::CParticleEmitter& emitter = particles.GetEmitter(slot);
            mix(uint64_t(emitter.preset.kind) << 1 | uint64_t(emitter.ending));
            for (const Velox::CParticle& p : emitter.particles) {
                for (float v : {p.x, p.y, p.vx, p.vy, p.ax, p.ay, p.targetX, p.targetY}) f(v);
                mix(uint64_t(uint32_t(p.life)) << 32 | uint32_t(p.delay));
                mix(uint64_t(uint32_t(p.totalLife)) << 1 | uint64_t(p.homing));
            }
        }
        return hash;
    }

    TRandom random;

private:
    std::shared_ptr<TTexture> objectPicture_, particlePicture_, effectPicture_;

public:
    Velox::CObjectManager objects;
    std::vector<Velox::CObject*> floor;
    Velox::CEffectManager effects;
    Velox::CParticleEngine particles;

private:
    // Effect n: preset n mod 10 with data its steps read; half of them never end, the others are
    // started again by this listener when they do.
    void StartEffect(int n) {
        using Velox::CEffectDesc;
        CEffectDesc desc;
        desc.drawable = effectPicture_;
        desc.x = 20 * (n % 40);
        desc.y = 100 + 7 * (n % 60);
        desc.preset = n % 10;
        desc.counter = n % 2 ? -1 : 1000 + 10 * (n % 50);
        if (desc.preset == 7) {
            desc.data = {CEffectDesc::Word(int32_t(0)), CEffectDesc::Word(int32_t(800))};
        } else if (desc.preset == 2) {
            desc.data = {CEffectDesc::Word(300.0f), CEffectDesc::Word(200.0f), CEffectDesc::Word(500.0f),
                         CEffectDesc::Word(100.0f), CEffectDesc::Word(400.0f), CEffectDesc::Word(300.0f)};
        } else {
            desc.data = {CEffectDesc::Word(0.5f), CEffectDesc::Word(-0.3f), CEffectDesc::Word(0.01f),
                         CEffectDesc::Word(0.02f)};
        }
        desc.listener = this;
        desc.listenerWord = uintptr_t(n);
        effects.AddEffect(desc);
    }
};

}  // namespace busy

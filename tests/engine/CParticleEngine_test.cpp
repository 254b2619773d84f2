/*
 * Checks CParticleEngine's emitter slots, its start and stop rules, where each kind places and
 * aims its particles, which frame a particle draws and which animations it asks for. The fixture
 * builds the engine from a ScriptedRandom source, whose queued words feed the random terms in the
 * order they are drawn. It also uses a RecordingLoader that notes each animation name asked for
 * and each draw made, while LogCapture collects the engine's warnings. Emitters occupy at most 20
 * slots. StartEmitter returns a slot or -1, StopEmitter marks an emitter ending and can switch it
 * to a final preset, and Update and Draw advance and render the live particles.
 */
#include "engine/CParticleEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/RecordingAnimation.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

using Velox::CParticle;
using Velox::CParticleData;
using Velox::CParticleEngine;

// These helpers build data holding only a point or only a rectangle. The spawn cases show which
// kinds read which.
CParticleData At(float x, float y) {
    CParticleData data;
    data.point = TVec2(x, y);
    return data;
}

CParticleData In(const TRect& rectangle) {
    CParticleData data;
    data.rectangle = rectangle;
    return data;
}

class ParticleEngineTest : public ::testing::Test {
protected:
    // at checks the index, so a bad one fails the test instead of reading past the end.
    const CParticle& Particle(int slot, int index = 0) const { return engine.GetEmitter(slot).particles.at(size_t(index)); }
    // A slot counts as free once its particle list is empty.
    bool Free(int slot) const { return engine.GetEmitter(slot).particles.empty(); }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) engine.Update();
    }

    LogCapture log;
    ScriptedRandom random;
    RecordingLoader animations{4};
    CParticleEngine engine{random.Source(), animations.Loader()};
    // Point data at 400,300, the origin most fixture emitters start from.
    const CParticleData centre = At(400, 300);
};

TEST_F(ParticleEngineTest, TwentyEmittersAtMostAndFreedSlotsAreTakenBeforeNewOnes) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), i);
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), -1);
    EXPECT_TRUE(log.Has("all 20 emitters are busy"));

    // Stopping with -1 only ends emitters 3 and 7. After 29 updates they have emptied, and the
    // lowest freed slot is reused first.
    EXPECT_TRUE(engine.StopEmitter(3, -1));
    EXPECT_TRUE(engine.StopEmitter(7, -1));
    Updates(29);
    EXPECT_TRUE(Free(3));
    EXPECT_TRUE(Free(7));
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), 3);
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), 7);
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), -1);
    EXPECT_EQ(engine.GetEmitterCount(), 20);
}

TEST_F(ParticleEngineTest, ANewSlotIsTakenAtTheCountWhenNoneIsFree) {
    EXPECT_EQ(engine.StartEmitter(16, 1, false, &centre, 0), 0);
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), 1);
    Updates(29);
    EXPECT_TRUE(Free(0)) << "a non-continuous emitter frees itself";
    EXPECT_FALSE(Free(1));
    // Slot 0 is reused. With no free slot left, the next start takes the slot at the count, which
    // is 2.
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), 0);
    EXPECT_EQ(engine.StartEmitter(16, 1, true, &centre, 0), 2);
    EXPECT_EQ(engine.GetEmitterCount(), 3);
}

TEST_F(ParticleEngineTest, StartingRefusesBadPresetsCountsAndMissingData) {
    struct Case {
        const char* name;
        int preset;
        int count;
        bool withData;
        const char* logged;
    };
    const Case cases[] = {
        {"preset below", -1, 5, true, "no particle preset -1"},
        {"preset above", 17, 5, true, "no particle preset 17"},
        {"no particles", 3, 0, true, "asked for 0 particles"},
        {"negative count", 3, -4, true, "asked for -4 particles"},
        {"no data", 3, 5, false, "needs data and has none"},
        {"too few targets", 0, 5, true, "needs 5 targets and has 0"},
    };
    // -1 and 17 lie outside the preset table, counts must be positive, data is required, and
    // preset 0 needs as many targets as particles. Each refusal logs its reason and takes no slot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.StartEmitter(c.preset, c.count, false, c.withData ? &centre : nullptr, 0), -1);
        EXPECT_TRUE(log.Has(c.logged));
    }
    EXPECT_EQ(engine.GetEmitterCount(), 0);
}

TEST_F(ParticleEngineTest, StoppingTwiceOrAnUnusedSlotDoesNothingAndSaysTrue) {
    random.Queue({100, 200, 300, 400});
    const int slot = engine.StartEmitter(15, 2, true, &centre, 0);
    ASSERT_EQ(slot, 0);
    const CParticle before = Particle(0);
    // Out-of-range and unused slots are ignored, yet the call still returns true.
    for (int emitter : {-1, 1, 19, 20, 1000}) EXPECT_TRUE(engine.StopEmitter(emitter, 2));
    EXPECT_FALSE(engine.GetEmitter(0).ending);
    EXPECT_TRUE(engine.StopEmitter(0, -1));
    EXPECT_TRUE(engine.GetEmitter(0).ending);
    const int drawn = random.Drawn();
    EXPECT_TRUE(engine.StopEmitter(0, 2)) << "already ending: no spread";
    EXPECT_EQ(random.Drawn(), drawn);
    EXPECT_EQ(Particle(0).vx, before.vx);
    EXPECT_EQ(Particle(0).vy, before.vy);
    // Preset 15's kind, 5, is unchanged, because no final preset was applied.
    EXPECT_EQ(engine.GetEmitter(0).preset.kind, 5);
}

TEST_F(ParticleEngineTest, AFinalPresetSpreadsTheParticlesAtItsSpeed) {
    const int slot = engine.StartEmitter(16, 2, true, &centre, 0);
    // Each particle draws one word for vx and one for vy, and a word maps from 0..1399 onto
    // -0.7..0.699. So 0 gives -0.7, 1399 gives 0.699 and 700 gives 0, while 1400 + 350 wraps to
    // 350 and gives -0.35.
    random.Queue({0, 1399, 700, 1400 + 350});
    EXPECT_TRUE(engine.StopEmitter(slot, 2));
    EXPECT_EQ(engine.GetEmitter(slot).preset.kind, 4) << "the emitter takes the final preset's kind";
    EXPECT_NEAR(Particle(slot, 0).vx, -0.7f, 1e-6);
    EXPECT_NEAR(Particle(slot, 0).vy, 0.699f, 1e-6);
    EXPECT_NEAR(Particle(slot, 1).vx, 0.0f, 1e-6);
    EXPECT_NEAR(Particle(slot, 1).vy, -0.35f, 1e-6);

    // A final kind without a spread keeps the velocities.
    random.Queue({0, 0});
    const int other = engine.StartEmitter(15, 1, true, &centre, 0);
    const float vx = Particle(other).vx;
    EXPECT_TRUE(engine.StopEmitter(other, 16));
    EXPECT_EQ(Particle(other).vx, vx);
    // Stopping into preset 16 switches the kind to 11 and keeps the velocity.
    EXPECT_EQ(engine.GetEmitter(other).preset.kind, 11);
}

TEST_F(ParticleEngineTest, ADelayedParticleIsDrawnAfterThreeUpdatesAndMovesInTheFourth) {
    // Word 0 gives vx -0.7 and the preset's vy is -1.4. The one move, in the fourth update,
    // therefore puts the particle at 399.3, 298.6. The second word sets the delay to 40.
    random.Queue({0, 1040});
    const int slot = engine.StartEmitter(2, 1, true, &centre, 0);
    ASSERT_EQ(Particle(slot).delay, 40);
    std::vector<size_t> drawsAfter;
    for (int update = 1; update <= 4; ++update) {
        engine.Update();
        engine.Draw();
        drawsAfter.push_back(animations.animation->draws.size());
    }
    // Nothing is drawn after the first two updates; after that there is one draw per update.
    EXPECT_EQ(drawsAfter, (std::vector<size_t>{0, 0, 1, 2}));
    EXPECT_EQ(animations.animation->draws[0], "0@400,300");
    EXPECT_EQ(animations.animation->draws[1], "0@399.3,298.6");
    EXPECT_TRUE(animations.animation->plain);
}

TEST_F(ParticleEngineTest, SpawnTablePlacesAndAimsEachKind) {
    struct Case {
        const char* name;
        int preset;
        CParticleData data;
        std::vector<uint32_t> words;
        int index;
        float x, y, vx, vy, ay;
        int life, delay;
    };
    CParticleData targets = At(0, 0);
    targets.targetsX = {110};
    targets.targetsY = {-80};
    // Kind 0 spawns at 10,20 and aims at the target 110,-80, an offset of 100 and -100. Its speed
    // on each axis is 2 * 100 / 62.
    const float homingStep = 2.0f * 100.0f / 62.0f;
    // In kind 1, x is left plus the word modulo the width: 10 + 150 % 100 = 60. In the wrap case,
    // 32760 + 9 = 32769 is read as a 16-bit signed value, -32767. On the zero-width rectangle only
    // y draws a word, 20 + 39 % 40 = 59. The inverted rectangle places at its left and top, and
    // its one word goes to the delay.
    const Case cases[] = {
        {"kind 0 heads for its target", 0, targets, {310, 20, 7}, 0, 10, 20, homingStep, -homingStep, 0, 1000, 7},
        {"kind 1 in the rectangle", 1, In({10, 20, 110, 70}), {150, 1, 0}, 0, 60, 21, 0, 0, 0, 1000, 0},
        {"kind 1 wraps to 16 bits", 1, In({32760, 0, 32770, 1}), {9, 5, 0}, 0, -32767, 0, 0, 0, 0, 1000, 0},
        {"kind 1 on a zero-width rectangle", 1, In({50, 20, 50, 60}), {39, 1}, 0, 50, 59, 0, 0, 0, 1000, 1},
        {"kind 1 on an inverted rectangle", 1, In({50, 60, 40, 20}), {3}, 0, 50, 60, 0, 0, 0, 1000, 3},
        {"kind 2 on the top edge", 5, In({0, 0, 100, 50}), {30, 5, 0}, 0, 30, 0, 0, 0, 0, 1000, 0},
        {"kind 2 on the right edge", 5, In({0, 0, 100, 50}), {120, 7, 0}, 0, 102, 20, 0, 0, 0, 1000, 0},
        {"kind 2 on the bottom edge", 5, In({0, 0, 100, 50}), {160, 0, 0}, 0, 90, 45, 0, 0, 0, 1000, 0},
        {"kind 2 on the left edge", 5, In({0, 0, 100, 50}), {260, 9, 0}, 0, 4, 40, 0, 0, 0, 1000, 0},
        {"kind 4 at the low end", 2, At(200, 300), {0, 0}, 0, 200, 300, -0.7f, -1.4f, 0, 2000, 0},
        {"kind 4 spans 1400 words at 0.7", 2, At(200, 300), {1399, 0}, 0, 200, 300, 0.699f, -1.4f, 0, 2000, 0},
        {"kind 4 falls by its preset", 13, At(200, 300), {700, 0}, 0, 200, 300, 0, -1.4f, 0.016f, 2200, 0},
        {"kind 5 in any direction", 15, At(5, 6), {0, 1399, 10}, 0, 5, 6, -0.7f, 0.699f, 0, 1200, 10},
        {"kind 6, sixth of ten", 4, At(5, 6), {}, 5, 5, 6, std::cos(3.14f), std::sin(3.14f), 0, 1200, 20},
        {"kind 8 drifts slowly", 7, In({0, 0, 10, 10}), {3, 4, 99, 0, 0}, 0, 3, 4, 0.049f, -0.05f, 0, 2000, 0},
        {"kind 11 at the point", 16, At(-3, 8), {}, 0, -3, 8, 0, 0, 0, 450, 0},
    };
    // Each case gets its own engine and word queue, so the words are drawn in spawn order from
    // that case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom words;
        for (uint32_t w : c.words) words.Queue({w});
        CParticleEngine own(words.Source(), animations.Loader());
        // Starting index + 1 particles makes the particle under test the last one spawned.
        const int count = c.index + 1;
        CParticleData data = c.data;
        ASSERT_EQ(own.StartEmitter(c.preset, count, true, &data, 0), 0);
        const CParticle& p = own.GetEmitter(0).particles[size_t(c.index)];
        EXPECT_NEAR(p.x, c.x, 1e-4);
        EXPECT_NEAR(p.y, c.y, 1e-4);
        EXPECT_NEAR(p.vx, c.vx, 1e-5);
        EXPECT_NEAR(p.vy, c.vy, 1e-5);
        EXPECT_EQ(p.ay, c.ay);
        EXPECT_EQ(p.life, c.life);
        EXPECT_EQ(p.totalLife, c.life);
        EXPECT_EQ(p.delay, c.delay);
        // Preset 4 is left out of the drawn-word count.
        if (c.preset != 4) {
            EXPECT_EQ(words.Drawn(), int(c.words.size())) << "one word per random term";
        }
        EXPECT_EQ(words.Overrun(), 0);
    }
}

TEST_F(ParticleEngineTest, TheRingsSixthParticleIsNotQuiteLevel) {
    engine.StartEmitter(4, 10, false, &centre, 0);
    const CParticle& sixth = Particle(0, 5);
    // The sixth particle of the ring has angle 3.14, so vy is sin(3.14), about 0.0016.
    EXPECT_NEAR(sixth.vy, 0.0016f, 0.0001f);
    EXPECT_NE(sixth.vy, 0.0f) << "pi taken as 3.14";
    EXPECT_EQ(sixth.life, 1200);
    EXPECT_EQ(sixth.delay, 20);
    // The ring draws no random words at all.
    EXPECT_EQ(random.Drawn(), 0);
}

TEST_F(ParticleEngineTest, FramesPlayOnceOverAParticlesLife) {
    struct Case {
        int life, totalLife, frames, frame;
    };
    const Case cases[] = {
        {1000, 1000, 4, 0}, {600, 1000, 4, 1}, {250, 1000, 4, 3}, {1, 1000, 4, 3},
        {2000, 1000, 4, 0}, {-50, 1000, 4, 3}, {500, 0, 4, 0},   {500, 1000, 1, 0},
    };
    // The frame is the share of life already used times the frame count, clamped to 0..frames-1.
    // Life 600 of 1000 has used 0.4, and times 4 that gives frame 1. Life 250 gives 3, and a zero
    // total life gives frame 0.
    for (const Case& c : cases)
        EXPECT_EQ(Velox::ParticleFrame(c.life, c.totalLife, c.frames), c.frame) << c.life << " of " << c.totalLife;
}

TEST_F(ParticleEngineTest, ParticlesDrawTheFrameOfTheirAge) {
    random.Queue({5, 5, 0});
    engine.StartEmitter(1, 1, true, &centre, 0);
    // 25 updates take the particle from 1000 to 600 of its life, 16 per update, so it draws frame
    // 1.
    Updates(25);
    engine.Draw();
    EXPECT_EQ(animations.animation->draws, (std::vector<std::string>{"1@0,0"})) << "life 600 of 1000";
}

TEST_F(ParticleEngineTest, AnEmitterWithoutAnimationRunsAndDrawsNothing) {
    // With a loader that returns null, the emitter still runs and empties, and Draw has nothing to
    // draw.
    CParticleEngine bare(random.Source(), [](const TString&) { return nullptr; });
    const int slot = bare.StartEmitter(16, 3, false, &centre, 0);
    ASSERT_EQ(slot, 0);
    bare.Draw();
    for (int i = 0; i < 29; ++i) bare.Update();
    EXPECT_TRUE(bare.GetEmitter(0).particles.empty());

    // Without a loader, the engine logs the animation name and still starts the emitter.
    CParticleEngine framework(random.Source());
    EXPECT_EQ(framework.StartEmitter(16, 1, false, &centre, 0), 0);
    EXPECT_TRUE(log.Has("particles/poof.xml"));
    framework.Draw();
}

TEST_F(ParticleEngineTest, HomingParticlesCallTheArrivalOnceAndEndTheirLife) {
    CParticleData data = At(0, 0);
    data.targetsX = {40, 40};
    data.targetsY = {40, 40};
    int arrivals = 0;
    data.onArrival = [&arrivals] { ++arrivals; };
    // The second particle shows 400 ms later, so it arrives later.
    random.Queue({0, 0, 0, 0, 0, 400});
    const int slot = engine.StartEmitter(0, 2, false, &data, 0);
    ASSERT_EQ(slot, 0);
    int updates = 0;
    // The 1000-update cap makes a missed arrival fail the test rather than loop forever.
    while (arrivals == 0 && updates < 1000) {
        engine.Update();
        ++updates;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(Particle(0, 0).life, 0) << "an arrived particle dies";
    EXPECT_LT(updates, 62) << "it arrives before its life runs out";
    EXPECT_GT(Particle(0, 1).life, 0);
    Updates(100);
    EXPECT_EQ(arrivals, 1) << "the second particle's arrival calls nobody";
    EXPECT_TRUE(Free(0));
}

TEST_F(ParticleEngineTest, AnArrivalThatStartsAndStopsEmittersIsSafe) {
    CParticleData data = At(0, 0);
    data.targetsX = {20, 20, 20};
    data.targetsY = {20, 20, 20};
    // The copy is taken before onArrival is set, so the emitter started inside the callback has no
    // arrival of its own.
    CParticleData without = data;
    int arrivals = 0;
    int started = -1;
    data.onArrival = [&] {
        ++arrivals;
        // From inside the arrival, the callback stops the emitter that is calling it, starts a new
        // one in the next slot and ends that one at once.
        EXPECT_TRUE(engine.StopEmitter(0, 2));
        started = engine.StartEmitter(8, 3, true, &without, 0);
        EXPECT_TRUE(engine.StopEmitter(started, -1));
    };
    random.Queue({0, 0, 0, 0, 0, 0});
    ASSERT_EQ(engine.StartEmitter(8, 3, true, &data, 0), 0);
    Updates(700);
    EXPECT_EQ(arrivals, 1);
    // The new emitter took slot 1 because slot 0 was still in use when the callback ran.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Free(0));
    EXPECT_TRUE(Free(1));
}

TEST_F(ParticleEngineTest, EveryPresetAsksForItsAnimation) {
    const char* names[] = {"particles/solid_star_anim.xml", "particles/dollar_anim.xml", "particles/heart_anim.xml",
                           "particles/dust_anim.xml", "particles/spark_particle.xml", "particles/cloud.xml",
                           "particles/poof.xml"};
    CParticleData data = In({0, 0, 50, 50});
    data.point = TVec2(10, 10);
    data.targetsX.assign(2, 5);
    data.targetsY.assign(2, 5);
    data.secondPicture = "particles/heart_trail.xml";
    // Each preset gets a fresh engine. The data holds a rectangle, a point, two targets and a
    // second picture, so every preset finds what it needs.
    for (int preset = 0; preset < Velox::kParticlePresetCount; ++preset) {
        CParticleEngine own(random.Source(), animations.Loader());
        EXPECT_EQ(own.StartEmitter(preset, 2, false, &data, 0), 0) << preset;
    }
    for (const char* name : names) EXPECT_GT(animations.asked[name], 0) << name;
    EXPECT_EQ(animations.asked["particles/heart_trail.xml"], 2) << "the second animation of both trail presets";
}

TEST_F(ParticleEngineTest, TheStaggeredKindSpawnsOneParticleFirst) {
    CParticleData data = At(10, 10);
    engine.StartEmitter(9, 3, true, &data, 0);
    // Only the first particle starts alive. The second gets its life of 8000 at the next Update.
    EXPECT_EQ(Particle(0, 0).life, 8000);
    EXPECT_EQ(Particle(0, 1).life, 0);
    engine.Update();
    EXPECT_EQ(Particle(0, 1).life, 8000);
}

}  // namespace

/*
 * Checks the step functions on single effects. StartNextEffectStep takes the next step from an
 * effect's list and sets its rates, targets and wait mask. AdvanceEffect moves the effect by one
 * update and starts the next step once every awaited channel has arrived. Running builds an effect
 * from a step list and data words, with counter -1 and its first step already taken. Random terms
 * come from ScriptedRandom queues, and the tests check that each term uses exactly one queued
 * word. A few cases run whole presets through CEffectManager instead.
 */
#include "engine/CEffectSteps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/CEffectManager.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

using Velox::AdvanceEffect;
using Velox::CEffect;
using Velox::CEffectDesc;
using Velox::CEffectManager;
using Velox::StartNextEffectStep;

uint32_t F(float value) { return CEffectDesc::Word(value); }
uint32_t I(int32_t value) { return CEffectDesc::Word(value); }

// An effect running the given steps, its first already taken.
CEffect Running(std::vector<int32_t> steps, std::vector<uint32_t> data, const Velox::RandomSource& random) {
    CEffect effect;
    effect.steps = std::move(steps);
    effect.data = std::move(data);
    effect.counter = -1;
    StartNextEffectStep(effect, random);
    return effect;
}

class EffectStepsTest : public ::testing::Test {
protected:
    LogCapture log;
    ScriptedRandom random;
};

TEST_F(EffectStepsTest, RandomStepsTurnTheirWordsIntoSignedRates) {
    struct Case {
        int step;
        std::vector<uint32_t> words;
        float CEffect::*first;
        float firstValue;
        float CEffect::*second;
        float secondValue;
    };
    // Step 7 maps a word w to (w mod 1440 - 720) / 150. So 0 gives -4.8, 1439 gives 719 / 150 ≈
    // 4.7933, and 2160 wraps to 720 and gives 0. Step 8 maps each of its two words to (w mod 40 -
    // 20) / 100, so 79 acts as 39 and gives 0.19. Step 28 gives 2.55 for word 0 and 9.66 for 711.
    const Case cases[] = {
        {7, {0}, &CEffect::dAngle, -4.8f, nullptr, 0.0f},
        {7, {1439}, &CEffect::dAngle, 4.79333f, nullptr, 0.0f},
        {7, {1440 + 720}, &CEffect::dAngle, 0.0f, nullptr, 0.0f},
        {7, {0xFFFFFFFFu}, &CEffect::dAngle, float((int(0xFFFFFFFFu % 1440) - 720) / 150.0), nullptr, 0.0f},
        {8, {0, 0}, &CEffect::dx, -0.2f, &CEffect::dy, -0.2f},
        {8, {39, 39}, &CEffect::dx, 0.19f, &CEffect::dy, 0.19f},
        {8, {20, 79}, &CEffect::dx, 0.0f, &CEffect::dy, 0.19f},
        {28, {0}, &CEffect::dAlpha, 2.55f, nullptr, 0.0f},
        {28, {711}, &CEffect::dAlpha, 9.66f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " word " + std::to_string(c.words[0]));
        ScriptedRandom words;
        // Each word is queued as its own draw, so a step with two random terms uses two queue
        // entries.
        for (uint32_t w : c.words) words.Queue({w});
        const CEffect effect = Running({c.step}, {}, words.Source());
        EXPECT_NEAR(effect.*c.first, c.firstValue, 1e-4);
        if (c.second) {
            EXPECT_NEAR(effect.*c.second, c.secondValue, 1e-4);
        }
        EXPECT_EQ(words.Left(), 0u);
        EXPECT_EQ(words.Overrun(), 0) << "one word per random term";
    }
}

TEST_F(EffectStepsTest, StepTwentySevenAimsTheCounterBelowItself) {
    // The first draw, 999, puts the target at 1000 - 999 = 1. The second, 1999, would go below the
    // smallest int from -2147483600, so the target is held at -2147483648.
    random.Queue({999, 1999});
    CEffect effect;
    effect.steps = {27, 27};
    effect.counter = 1000;
    StartNextEffectStep(effect, random.Source());
    EXPECT_EQ(effect.targetCounter, 1);
    EXPECT_EQ(effect.waitMask, CEffect::kWaitCounter);
    effect.counter = -2147483600;
    StartNextEffectStep(effect, random.Source());
    EXPECT_EQ(effect.targetCounter, -2147483648) << "held at the bottom of the range";
}

TEST_F(EffectStepsTest, TwoWaypointsAreVisitedInTurn) {
    CEffectManager effects(random.Source());
    CEffectDesc desc;
    desc.preset = 2;
    desc.counter = -1;
    // Preset 2 reads the data as two waypoints of x, y and time in milliseconds. The first, (100,
    // 0) over 100 ms, is reached at update 10. The second, (100, 50) over 50 ms, is reached five
    // updates later at update 15, and then the effect heads back to the first.
    desc.data = {F(100), F(0), F(100), F(100), F(50), F(50)};
    const CEffect* effect = effects.AddEffect(desc);
    std::vector<std::pair<float, float>> arrivals;
    for (int update = 1; update <= 30; ++update) {
        const float targetX = effect->targetX, targetY = effect->targetY;
        effects.Update();
        if (effect->targetX != targetX || effect->targetY != targetY) arrivals.emplace_back(targetX, targetY);
        if (update == 10) {
            EXPECT_EQ(effect->x, 100.0f);
        }
        if (update == 15) {
            EXPECT_EQ(effect->y, 50.0f);
        }
    }
    const std::vector<std::pair<float, float>> expected{{100, 0}, {100, 50}, {100, 0}};
    EXPECT_EQ(arrivals, expected);
    EXPECT_TRUE(log.Text().find("reads data word") == std::string::npos);
}

TEST_F(EffectStepsTest, WaypointsPastAShortBlockReadZeroAndArriveAtOnce) {
    CEffectManager effects(random.Source());
    CEffectDesc desc;
    desc.preset = 2;
    desc.counter = -1;
    // Only the first waypoint's x and y are given, so its time and the whole second waypoint read
    // 0. Each waypoint is then reached in one update, and the effect jumps between (30, 40) and
    // (0, 0). The log notes the short read once.
    desc.data = {F(30), F(40)};
    const CEffect* effect = effects.AddEffect(desc);
    std::vector<std::pair<float, float>> positions;
    for (int update = 0; update < 4; ++update) {
        effects.Update();
        positions.emplace_back(effect->x, effect->y);
    }
    const std::vector<std::pair<float, float>> expected{{30, 40}, {0, 0}, {30, 40}, {0, 0}};
    EXPECT_EQ(positions, expected);
    const std::string text = log.Text();
    const size_t first = text.find("reads data word");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("reads data word", first + 1), std::string::npos) << "said once per effect";

    // No data at all: every word reads 0.
    desc.data.clear();
    desc.x = 5;
    const CEffect* bare = effects.AddEffect(desc);
    effects.Update();
    EXPECT_EQ(bare->x, 0.0f);
    EXPECT_EQ(bare->y, 0.0f);
}

TEST_F(EffectStepsTest, AWaypointTimeUnderTenMillisecondsArrivesInOneUpdate) {
    // Times of 5, 0 and -300 ms are all under 10 ms, so the rate covers the whole distance (dx 50,
    // dy -20), and the next advance reaches the waypoint.
    for (float time : {5.0f, 0.0f, -300.0f}) {
        SCOPED_TRACE(time);
        CEffect effect = Running({30}, {F(50), F(-20), F(time)}, random.Source());
        EXPECT_EQ(effect.dx, 50.0f);
        EXPECT_EQ(effect.dy, -20.0f);
        AdvanceEffect(effect, random.Source());
        EXPECT_EQ(effect.x, 50.0f);
        EXPECT_EQ(effect.y, -20.0f);
    }
}

TEST_F(EffectStepsTest, PresetSevenSpeedsUpAlongXUntilItPassesItsTarget) {
    // Preset 7 reads two integer words: the start x, 10, and the target x, 200.
    CEffect effect = Running(Velox::EffectPresetSteps(7), {I(10), I(200)}, random.Source());
    EXPECT_EQ(effect.x, 10.0f);
    float lastStep = 0.0f;
    int updates = 0;
    while (effect.waitMask != 0 && updates < 100) {
        const float before = effect.x;
        AdvanceEffect(effect, random.Source());
        ++updates;
        if (effect.waitMask != 0) {
            EXPECT_GT(effect.x - before, lastStep) << "faster every update";
            lastStep = effect.x - before;
            EXPECT_LT(effect.x, 200.0f);
        }
    }
    EXPECT_EQ(effect.x, 200.0f) << "set to the target when the next move would pass it";
    EXPECT_EQ(effect.dx, 0.0f);
    EXPECT_EQ(effect.ax, 0.0f);
    AdvanceEffect(effect, random.Source());
    EXPECT_EQ(effect.x, 200.0f) << "and stays there";
}

TEST_F(EffectStepsTest, FadingOutByTwoPointFiveFiveReachesZeroAfterAHundredUpdatesAndNeverGoesBelow) {
    // Step 18 lowers alpha by 2.55 per update, so 255 / 2.55 reaches zero after 100 advances. The
    // 50 advances after that hold it at 0, never below.
    CEffect effect = Running({18}, {}, random.Source());
    effect.alpha = 255.0f;
    float lowest = 255.0f;
    for (int update = 0; update < 100; ++update) {
        AdvanceEffect(effect, random.Source());
        lowest = std::min(lowest, effect.alpha);
    }
    EXPECT_NEAR(effect.alpha, 0.0f, 1e-3);
    for (int update = 0; update < 50; ++update) {
        AdvanceEffect(effect, random.Source());
        lowest = std::min(lowest, effect.alpha);
    }
    EXPECT_EQ(effect.alpha, 0.0f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_EQ(effect.waitMask, 0u) << "the wait ended and no step follows";
}

TEST_F(EffectStepsTest, AWaitOnThreeChannelsEndsOnlyWhenAllThreeHold) {
    // Step 15 waits on three channels at once (mask 0x1C). Alpha reaches 255 within 40 updates and
    // is held there, while scale, rising 0.016 per update from 0, needs about 1 / 0.016 updates.
    // Only then does step 18 start its own wait on alpha.
    CEffect effect = Running({15, 18}, {}, random.Source());
    effect.alpha = 0.0f;
    effect.scale = 0.0f;
    effect.angle = 0.0f;
    int update = 0;
    for (; update < 40; ++update) AdvanceEffect(effect, random.Source());
    EXPECT_EQ(effect.alpha, 255.0f) << "alpha arrived first and was set to its target";
    EXPECT_EQ(effect.dAlpha, 0.0f);
    EXPECT_NE(effect.scale, 1.0f);
    EXPECT_EQ(effect.waitMask, 0x1Cu);
    while (effect.waitMask == 0x1Cu && update < 200) {
        AdvanceEffect(effect, random.Source());
        ++update;
    }
    EXPECT_EQ(effect.waitMask, CEffect::kWaitAlpha) << "the fade-out step followed";
    EXPECT_NEAR(update, 64, 1) << "scale was the slowest: 1 / 0.016 updates";
    EXPECT_EQ(effect.angle, -360.0f);
}

TEST_F(EffectStepsTest, KeptRatesSurviveTheNextStepAndOthersAreCleared) {
    // Step 6 takes its rates from the four words and marks them kept (mask 0x0F). Over two
    // advances ax is added to dx twice, giving 1.5 + 0.25 + 0.25. Step 11 later sets dScale to
    // 0.04, while dAngle from step 4 and ay of 0.5 remain.
    CEffect effect = Running({6, 4, 11, 12}, {F(1.5f), F(-2.0f), F(0.25f), F(0.5f)}, random.Source());
    EXPECT_EQ(effect.keepMask, 0x0Fu);
    AdvanceEffect(effect, random.Source());
    AdvanceEffect(effect, random.Source());
    EXPECT_EQ(effect.dAngle, -4.8f) << "step 4 taken after one update";
    EXPECT_EQ(effect.ax, 0.25f);
    EXPECT_EQ(effect.dx, 1.5f + 0.25f + 0.25f);
    AdvanceEffect(effect, random.Source());
    EXPECT_EQ(effect.dScale, 0.04f);
    EXPECT_EQ(effect.dAngle, -4.8f) << "kept by step 4";
    EXPECT_EQ(effect.ay, 0.5f);
}

TEST_F(EffectStepsTest, StepFourteenStartsLeftOfTheScreenByHalfThePicture) {
    // With no picture the half width is 0, so x starts at 0. It then moves right by 4 per update
    // toward x 400, waiting on x.
    CEffect effect = Running({14}, {}, random.Source());
    EXPECT_EQ(effect.x, 0.0f) << "no picture: no width";
    EXPECT_EQ(effect.dx, 4.0f);
    EXPECT_EQ(effect.targetX, 400.0f);
    EXPECT_EQ(effect.waitMask, CEffect::kWaitX);
}

}  // namespace

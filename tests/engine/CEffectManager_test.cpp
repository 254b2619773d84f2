/*
 * Checks how CEffectManager runs effects. Each update takes 10 off every live effect's counter. An
 * effect that finds its counter at exactly 0 ends and passes its word to its listener, while
 * removing or clearing ends effects without telling anyone. AddEffect can fill in a handle, which
 * IsAlive and Find check even after the effect is gone. The fixture gives the manager a scripted
 * random source and captures the log. Desc builds a description from a counter and a preset, which
 * is 4 unless given.
 */
#include "engine/CEffectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CEffectSteps.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

using Velox::CEffect;
using Velox::CEffectDesc;
using Velox::CEffectHandle;
using Velox::CEffectListener;
using Velox::CEffectManager;

class RecordingListener : public CEffectListener {
public:
    // Records the word first and then runs the optional hook, so a hook already sees its own word
    // recorded.
    void OnEffectFinished(uintptr_t word) override {
        words.push_back(word);
        if (onFinished) onFinished();
    }
    std::vector<uintptr_t> words;
    std::function<void()> onFinished;
};

CEffectDesc Desc(int counter, int preset = 4) {
    CEffectDesc desc;
    desc.counter = counter;
    desc.preset = preset;
    return desc;
}

class EffectManagerTest : public ::testing::Test {
protected:
    LogCapture log;
    ScriptedRandom random;
    CEffectManager effects{random.Source()};
};

TEST_F(EffectManagerTest, ACounterOfAHundredEndsAtTheEleventhUpdateAndTellsItsListenerOnce) {
    RecordingListener listener;
    CEffectDesc desc = Desc(100);
    desc.listener = &listener;
    // The word is the listener's address plus 7, so it fills the full pointer width and cannot be
    // mistaken for the listener itself.
    desc.listenerWord = uintptr_t(&listener) + 7;
    CEffectHandle handle;
    effects.AddEffect(desc, &handle);
    // At 10 per update, 100 reaches 0 after the tenth update, and the effect ends on the eleventh,
    // when it finds the 0.
    for (int update = 1; update <= 10; ++update) {
        effects.Update();
        ASSERT_TRUE(effects.IsAlive(handle)) << "update " << update;
    }
    EXPECT_TRUE(listener.words.empty());
    effects.Update();
    EXPECT_FALSE(effects.IsAlive(handle));
    EXPECT_EQ(listener.words, std::vector<uintptr_t>{uintptr_t(&listener) + 7}) << "the word is as wide as a pointer";
    for (int update = 0; update < 5; ++update) effects.Update();
    EXPECT_EQ(listener.words.size(), 1u);
    EXPECT_TRUE(effects.GetEffects().empty());
}

TEST_F(EffectManagerTest, CountersThatMissZeroRunUntilRemoved) {
    RecordingListener listener;
    // -1 starts below zero, and 95 steps 95, 85, ..., 5, -5, so neither counter is ever 0 and both
    // effects outlast all 300 updates.
    for (int counter : {-1, 95}) {
        SCOPED_TRACE(counter);
        CEffectDesc desc = Desc(counter);
        desc.listener = &listener;
        CEffectHandle handle;
        effects.AddEffect(desc, &handle);
        for (int update = 0; update < 300; ++update) effects.Update();
        EXPECT_TRUE(effects.IsAlive(handle));
        effects.RemoveEffect(handle);
        EXPECT_FALSE(effects.IsAlive(handle));
    }
    EXPECT_TRUE(listener.words.empty()) << "removing tells nobody";
}

TEST_F(EffectManagerTest, RemovingAndClearingTellNobodyAndAnEndedEffectIsNoLongerFound) {
    RecordingListener listener;
    CEffectDesc desc = Desc(10);
    desc.listener = &listener;
    // An effect can be removed by pointer or by handle, and both forms are used below.
    CEffect* removed = effects.AddEffect(desc);
    CEffectHandle cleared, ended;
    effects.AddEffect(desc, &cleared);
    effects.RemoveEffect(removed);
    EXPECT_EQ(effects.GetEffects().size(), 1u);
    effects.Clear();
    EXPECT_FALSE(effects.IsAlive(cleared));
    EXPECT_TRUE(effects.GetEffects().empty());

    CEffect* endedEffect = effects.AddEffect(Desc(10), &ended);
    CEffectHandle other;
    effects.AddEffect(Desc(-1), &other);
    // Desc(10) goes 10, then 0, and ends on the second update, while the -1 effect keeps running.
    effects.Update();
    effects.Update();
    EXPECT_FALSE(effects.IsAlive(ended));
    EXPECT_EQ(effects.Find(ended), nullptr);
    // Only compared, never followed: the effect is gone.
    effects.RemoveEffect(endedEffect);
    effects.RemoveEffect(ended);
    EXPECT_TRUE(effects.IsAlive(other));
    EXPECT_EQ(effects.GetEffects().size(), 1u);
    EXPECT_TRUE(listener.words.empty());
    EXPECT_FALSE(effects.IsAlive(CEffectHandle{})) << "an empty handle names nothing";
}

TEST_F(EffectManagerTest, AListenerDeletedBeforeItsEffectEndsIsNotCalled) {
    auto listener = std::make_unique<RecordingListener>();
    CEffectDesc desc = Desc(20);
    desc.listener = listener.get();
    CEffectHandle handle;
    effects.AddEffect(desc, &handle);
    bool called = false;
    listener->onFinished = [&called] { called = true; };
    // The listener is destroyed while its effect is running. Counter 20 ends the effect on the
    // third of these four updates, without calling the listener.
    listener.reset();
    for (int update = 0; update < 4; ++update) effects.Update();
    EXPECT_FALSE(effects.IsAlive(handle));
    EXPECT_FALSE(called);

    // A copy is a listener of its own and is not told for effects given to the original.
    RecordingListener original;
    desc.listener = &original;
    effects.AddEffect(desc);
    RecordingListener copy(original);
    for (int update = 0; update < 4; ++update) effects.Update();
    EXPECT_EQ(original.words.size(), 1u);
    EXPECT_TRUE(copy.words.empty());
}

TEST_F(EffectManagerTest, AListenerMayAddAndRemoveEffectsWithoutAnySkippedOrUpdatedTwice) {
    RecordingListener listener;
    CEffectDesc ending = Desc(10);
    ending.listener = &listener;
    CEffectHandle first, removed, kept, added;
    effects.AddEffect(ending, &first);
    effects.AddEffect(Desc(-1), &removed);
    effects.AddEffect(Desc(-1001), &kept);
    // The hook runs inside the update that ends the first effect. It removes one running effect
    // and adds another.
    listener.onFinished = [&] {
        EXPECT_FALSE(effects.IsAlive(first)) << "an ended effect leaves before its listener runs";
        effects.RemoveEffect(removed);
        effects.AddEffect(Desc(5001), &added);
    };
    effects.Update();
    effects.Update();
    EXPECT_EQ(listener.words.size(), 1u);
    EXPECT_FALSE(effects.IsAlive(removed));
    ASSERT_TRUE(effects.IsAlive(kept));
    EXPECT_EQ(effects.Find(kept)->counter, -1021) << "updated exactly once per update";
    ASSERT_TRUE(effects.IsAlive(added));
    EXPECT_EQ(effects.Find(added)->counter, 5001) << "an effect started by a listener begins with the next update";
    effects.Update();
    EXPECT_EQ(effects.Find(added)->counter, 4991);
    EXPECT_EQ(effects.GetEffects().size(), 2u);

    // A listener that clears everything leaves nothing behind and nothing updated.
    CEffectHandle clearer;
    // Set back to 10, this effect ends on the second update below, and its hook then clears every
    // effect left.
    ending.counter = 10;
    effects.AddEffect(ending, &clearer);
    listener.onFinished = [&] { effects.Clear(); };
    effects.Update();
    effects.Update();
    EXPECT_TRUE(effects.GetEffects().empty());
}

TEST_F(EffectManagerTest, APresetOutsideTheTenHasNoStepsButStillCountsDown) {
    // Presets must lie in 0 to 9, so -1, 10 and 1000 each make an effect with no steps and no
    // wait. Its data words move nothing, and counter 20 still ends it on the third update.
    for (int preset : {-1, 10, 1000}) {
        SCOPED_TRACE(preset);
        CEffectDesc desc = Desc(20, preset);
        desc.data = {CEffectDesc::Word(3.0f), CEffectDesc::Word(4.0f)};
        CEffectHandle handle;
        CEffect* effect = effects.AddEffect(desc, &handle);
        EXPECT_TRUE(effect->steps.empty());
        EXPECT_EQ(effect->waitMask, 0u);
        effects.Update();
        EXPECT_EQ(effect->x, 0.0f) << "nothing moves it";
        effects.Update();
        effects.Update();
        EXPECT_FALSE(effects.IsAlive(handle));
    }
}

TEST_F(EffectManagerTest, TheDescriptionSetsTheStartingValues) {
    // Preset 5 gives the step list {17}. Its first step runs inside AddEffect, so dAlpha is 5.1
    // and the wait on alpha is set before any update.
    CEffectDesc desc = Desc(500, 5);
    desc.x = -12;
    desc.y = 40;
    desc.alpha = 17;
    desc.angle = 30.0f;
    desc.scale = 0.5f;
    desc.hidden = 1;
    const CEffect* effect = effects.AddEffect(desc);
    EXPECT_EQ(effect->x, -12.0f);
    EXPECT_EQ(effect->y, 40.0f);
    EXPECT_EQ(effect->alpha, 17.0f);
    EXPECT_EQ(effect->angle, 30.0f);
    EXPECT_EQ(effect->scale, 0.5f);
    EXPECT_EQ(effect->hidden, 1u);
    EXPECT_EQ(effect->steps, std::vector<int32_t>{17});
    EXPECT_EQ(effect->dAlpha, 5.1f) << "the first step is taken at once";
    EXPECT_EQ(effect->waitMask, CEffect::kWaitAlpha);
}

}  // namespace

// What the engine's lists report as a change of their picture, so that a screen draws a frame only
// when it may show something else: effects and particles by what drawing them reads, objects by
// every way the manager lets them change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/graphics/TTexture.h"
#include "tests/engine/ProbeObject.h"
#include "tests/engine/RecordingAnimation.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

using Velox::CEffect;
using Velox::CEffectDesc;
using Velox::CEffectManager;
using Velox::CObject;
using Velox::CObjectManager;
using Velox::CParticleData;
using Velox::CParticleEngine;

// A fake-renderer fixture whose file member is built with the fixture, so pics/box.png is already
// published when SetUp asks for "pics/box" by its name without the extension.
class PictureChangeTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        Open();
        picture = TTexture::Get("pics/box", 0);
        // A fatal failure in SetUp ends the test before its body runs, so the tests below can use
        // picture without checking it for null.
        ASSERT_NE(picture, nullptr);
    }
    // An effect of the picture that stands still (preset 10 has no steps) for `counter`.
    CEffectDesc Still(int counter = -1) const {
        CEffectDesc desc;
        desc.drawable = picture;
        desc.x = 100;
        desc.y = 100;
        desc.counter = counter;
        desc.preset = 10;
        return desc;
    }

    // A flat 8 x 4 picture of one colour.
    PublishedFile file{"pics/box.png", FlatPng(8, 4, {200, 100, 50, 255})};
    std::shared_ptr<TTexture> picture;
    // No words are ever queued, so each draw from a source gets 0 and adds to Overrun().
    ScriptedRandom random;
};

TEST_F(PictureChangeTest, EffectsReportWhatTheirDrawingReads) {
    CEffectManager effects{random.Source()};
    CEffect* effect = nullptr;
    // One row of the table: change is applied, then the manager's report must equal changed, and
    // what names the row in a failure.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    // The rows run in order on one manager and build on each other: several use the effect pointer
    // set by the second row, so that row must stay ahead of them.
    const Case cases[] = {
        {"nothing running", [] {}, false},
        {"an effect started", [&] { effect = effects.AddEffect(Still()); }, true},
        {"a step that moves nothing", [&] { effects.Update(); }, false},
        {"moved by its holder", [&] { effect->x += 1.0f; }, true},
        {"faded", [&] { effect->alpha = 128.0f; }, true},
        {"turned", [&] { effect->angle = 90.0f; }, true},
        {"scaled", [&] { effect->scale = 2.0f; }, true},
        {"its own motion",
         [&] {
             // With dx set, the step moves the effect, so the step itself reports the change.
             effect->dx = 2.0f;
             effects.Update();
         },
         true},
        {"its motion stopped",
         [&] {
             // Writing dx back to 0 changes a field but not the picture: the step leaves the
             // effect where it was, so nothing is reported.
             effect->dx = 0.0f;
             effects.Update();
         },
         false},
        {"a hidden effect started",
         [&] {
             // A hidden effect is not drawn, so starting one is not a change; the lambda that is
             // called at once builds its description from Still().
             effects.AddEffect([&] {
                 CEffectDesc hidden = Still();
                 hidden.hidden = 1;
                 return hidden;
             }());
         },
         false},
        {"an effect without a picture started", [&] { effects.AddEffect(CEffectDesc{}); }, false},
        {"the shown effect removed", [&] { effects.RemoveEffect(effect); }, true},
        {"a short effect started", [&] { effects.AddEffect(Still(10)); }, true},
        {"its one step", [&] { effects.Update(); }, false},
        {"its end", [&] { effects.Update(); }, true},
    };
    // Each row takes the report twice: the second take must be false, which shows that a take
    // clears what it reports.
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(effects.TakePictureChange(), c.changed) << c.what;
        EXPECT_FALSE(effects.TakePictureChange()) << c.what << ": reported once";
    }
}

// The first effect's end and the second one's start fall between the same two takes; the picture
// may look as it did before, yet a change is expected.
TEST_F(PictureChangeTest, AnEffectStartedAtTheSamePlaceAsOneThatEndedIsAChange) {
    CEffectManager effects{random.Source()};
    effects.AddEffect(Still(10));
    effects.Update();
    // Clears the report of the start, so the next take reflects only the end and the new start.
    ASSERT_TRUE(effects.TakePictureChange());
    // This second step ends an effect with counter 10, as the table's last row shows.
    effects.Update();
    effects.AddEffect(Still(10));
    EXPECT_TRUE(effects.TakePictureChange()) << "another effect, though it looks the same";
}

TEST_F(PictureChangeTest, ParticlesReportWhileTheyAreShown) {
    // Every name asked for gets one shared animation of four frames.
    RecordingLoader animations{4};
    CParticleEngine particles{random.Source(), animations.Loader()};
    EXPECT_FALSE(particles.TakePictureChange()) << "no emitter";
    CParticleData data;
    data.point = TVec2(400, 300);
    // Preset 16: one puff at the point for 450 ms, shown at once.
    ASSERT_EQ(particles.StartEmitter(16, 1, false, &data, 0), 0);
    EXPECT_TRUE(particles.TakePictureChange()) << "started";
    int steps = 0, changes = 0;
    // At most 100 steps, so a puff that never empties fails the counts below instead of hanging
    // the test.
    while (!particles.GetEmitter(0).particles.empty() && steps < 100) {
        particles.Update();
        ++steps;
        if (particles.TakePictureChange()) ++changes;
    }
    // The puff stands still and plays its four frames once over its life, then goes: three
    // turns of its frame and its end are the changes, the steps between them none.
    EXPECT_EQ(steps, 450 / CParticleEngine::kStepMs + 1);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(particles.TakePictureChange()) << "gone, and said so";
    particles.Update();
    EXPECT_FALSE(particles.TakePictureChange()) << "nothing left to change";
}

TEST_F(PictureChangeTest, ObjectsReportEveryWayTheManagerLetsThemChange) {
    // Declared before the manager, so the log outlives it and outlives any ProbeObject destroyed
    // along with it.
    EventLog log;
    CObjectManager objects;
    // Not kUpdated, so a step does not update it; that is why the first step after adding it
    // reports nothing.
    auto* still = new ProbeObject("still", log, CObject::kVisible | CObject::kReceivesMessages);
    // HitTest is box.Contains, so (50, 50) and (60, 60) fall on this object and (500, 500) does
    // not.
    still->box = TRect(0, 0, 100, 100);
    // Updated, so each step runs it and reports a change, as the row "its step" expects.
    auto* moving = new ProbeObject("moving", log, CObject::kVisible | CObject::kUpdated);
    moving->box = TRect(200, 200, 300, 300);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"an object added", [&] { objects.AddObject(still); }, true},
        {"a step of objects that are not updated", [&] { objects.Update(); }, false},
        {"a message posted", [&] { objects.PostMessage(still, 7, nullptr, 0, 0, 0); }, false},
        {"the message delivered", [&] { objects.Update(); }, true},
        {"the mouse over nobody",
         [&] {
             objects.OnMouseMove({500, 500});
         },
         false},
        {"the mouse entering one",
         [&] {
             objects.OnMouseMove({50, 50});
         },
         true},
        {"the mouse moving within it",
         [&] {
             // Still over the same object, so there is no enter or leave and no change.
             objects.OnMouseMove({60, 60});
         },
         false},
        {"a press on it",
         [&] {
             // Reported even though the probe declines the event, since its takes is false and no
             // onDown is set.
             objects.OnMouseDown({60, 60});
         },
         true},
        {"a release on it",
         [&] {
             objects.OnMouseUp({60, 60});
         },
         true},
        {"a press on nobody",
         [&] {
             // A press that hits no object changes nothing.
             objects.OnMouseDown({500, 500});
         },
         false},
        {"the mouse leaving it",
         [&] {
             objects.OnMouseMove({500, 500});
         },
         true},
        {"an updated object added", [&] { objects.AddObject(moving); }, true},
        {"its step", [&] { objects.Update(); }, true},
        {"marked by code outside the manager", [&] { objects.MarkPictureChanged(); }, true},
        {"an object removed",
         [&] {
             moving->flags &= ~CObject::kUpdated;
             objects.RemoveObject(moving);
         },
         true},
        {"a step with nothing to do", [&] { objects.Update(); }, false},
    };
    // As above, a second take must find the report already cleared.
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(objects.TakePictureChange(), c.changed) << c.what;
        EXPECT_FALSE(objects.TakePictureChange()) << c.what << ": reported once";
    }
}

}  // namespace

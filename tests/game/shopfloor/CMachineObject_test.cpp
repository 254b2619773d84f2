// The machines: a run from the button click to the collected product, work times and upgrades,
// what each machine takes and hands over, sparkles, pausing and the picture's hit area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/graphics/TAnimatedSprite.h"
#include "tests/game/shopfloor/MachineTestSupport.h"

namespace {

using Sounds = std::vector<std::string>;

// MachineFloorTest supplies the floor and the helpers used below: Machine, Button, Choose, Arrive,
// Step and StepUntil. It also supplies the notice, sound and walk recorders, the owned-upgrade
// switch and the log.
class MachineTest : public MachineFloorTest {};

TEST_F(MachineTest, AFabricatorRunFromTheButtonToTheCollectedProduct) {
    CMachineObject* fab = Machine(1000);
    CButtonObject* dress = Button(fab, 1);
    // A new fabricator starts idle.
    Step();
    EXPECT_EQ(fab->currentState, CMachineObject::kIdle);

    std::vector<CItemObject*> hands;
    // With no job chosen, the player's arrival leaves the machine idle.
    Arrive(fab, hands);
    Step(3);
    EXPECT_EQ(fab->currentState, CMachineObject::kIdle) << "no job: the arrival starts nothing";

    // Choosing a button sets the job, shows the checkmark and sends the player on a fabricator
    // walk to this machine.
    Choose(fab, dress);
    EXPECT_EQ(fab->GetJob(), dress);
    EXPECT_TRUE(fab->IsCheckmarkShown());
    EXPECT_EQ(Walks().back(), std::make_pair(int(CStation::kFabricatorWalk), static_cast<Velox::CObject*>(fab)));
    // The arrival hides the checkmark and posts the start notice at once. The state only turns to
    // working on the next update.
    Arrive(fab, hands);
    EXPECT_FALSE(fab->IsCheckmarkShown());
    EXPECT_EQ(notices.ids, std::vector<int>{CMachineObject::kFabricatorStarted});
    Step();
    ASSERT_EQ(fab->currentState, CMachineObject::kWorking);
    EXPECT_EQ(sounds.calls, Sounds{"loop audio/sfx/fab_working.ogg"});

    // 1000 ms of work end on the 63rd update after the one that started it.
    int updates = 0;
    // The cap of 100 updates ends the loop even if no finish notice comes.
    while (notices.ids.size() < 2 && updates < 100) {
        Step();
        ++updates;
    }
    EXPECT_EQ(updates, 63);
    EXPECT_EQ(notices.ids, (std::vector<int>{602, 600}));
    // Finishing stops the working loop and then plays the done sound.
    EXPECT_EQ(sounds.calls, (Sounds{"loop audio/sfx/fab_working.ogg", "stop audio/sfx/fab_working.ogg",
                                    "play audio/sfx/fab_done.ogg"}));
    // The state becomes done one update after the finish sounds. The product is placed and the job
    // is cleared.
    Step();
    ASSERT_EQ(fab->currentState, CMachineObject::kDone);
    CItemObject* product = fab->GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetDesc().baseId, 1);
    EXPECT_EQ(product->position, TVec2(300, 250)) << "the spawn point";
    EXPECT_EQ(fab->GetJob(), nullptr);

    CItemObject* held = Garment();
    hands = {held};
    Arrive(fab, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{held}) << "full hands take nothing from a fabricator";
    EXPECT_EQ(fab->GetProduct(), product);

    // With empty hands the player takes the product. The next update returns the machine to idle.
    hands.clear();
    Arrive(fab, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{product});
    EXPECT_EQ(fab->GetProduct(), nullptr);
    Step();
    EXPECT_EQ(fab->currentState, CMachineObject::kIdle);
}

TEST_F(MachineTest, WorkTimesCountInWholeUpdatesAndNothingEndsAtOnce) {
    struct Case {
        int typeId;
        const char* owned;
        int updatesAfterStart;
    };
    // Machine 1050 has no definition: it works -1 ms.
    const Case cases[] = {{1000, nullptr, 63}, {1000, "fab_faster", 38}, {1100, nullptr, 10},
                          {1001, nullptr, 0}, {1050, nullptr, 0}};
    for (const Case& c : cases) {
        if (c.owned) SetOwned(c.owned, true);
        CMachineObject* machine = Machine(c.typeId);
        // Patternizers (1100 to 1199) get a kind-2 button; the rest get kind 1.
        CButtonObject* button = Button(machine, c.typeId >= 1100 && c.typeId < 1200 ? 2 : 1);
        Choose(machine, button);
        // A garment is held so that a patternizer has something to style. The fabricator ignores
        // it.
        std::vector<CItemObject*> hands{Garment()};
        Arrive(machine, hands);
        Step();
        ASSERT_EQ(machine->currentState, CMachineObject::kWorking) << c.typeId;
        const int finished = c.typeId >= 1100 ? CMachineObject::kPatternizerFinished : CMachineObject::kFabricatorFinished;
        int updates = 0;
        while (std::count(notices.ids.begin(), notices.ids.end(), finished) == 0 && updates < 100) {
            Step();
            ++updates;
        }
        EXPECT_EQ(updates, c.updatesAfterStart) << c.typeId << " " << (c.owned ? c.owned : "");
        // Notices and owned upgrades are reset so that the next case starts clean.
        notices.ids.clear();
        if (c.owned) SetOwned(c.owned, false);
    }
}

TEST_F(MachineTest, UpgradesSetNumbersSparklesAndPicturesInFileOrder) {
    struct Case {
        std::vector<const char*> owned;
        int workTime;
        bool sparkles;
        int quality;
        TVec2 size;
    };
    // Each case lists the owned upgrades and the work time, sparkles, quality percent and picture
    // size expected after loading.
    const Case cases[] = {
        {{}, 1000, false, 0, TVec2(120, 100)},
        {{"fab_fast"}, 1000, true, 0, TVec2(160, 120)},
        {{"fab_999"}, 999, false, 0, TVec2(120, 100)},
        {{"fab_1001"}, 1001, false, 0, TVec2(120, 100)},
        // The later speed wins; the sparkles of the earlier one stay.
        {{"fab_fast", "fab_faster"}, 600, true, 0, TVec2(120, 100)},
        // Its picture does not load: the one before stays.
        {{"fab_quality"}, 1000, true, 50, TVec2(120, 100)},
        {{"fab_sleek"}, 1000, false, 0, TVec2(160, 120)},
    };
    for (const Case& c : cases) {
        for (const char* key : c.owned) SetOwned(key, true);
        CMachineObject* fab = Machine(1000);
        std::string label;
        for (const char* key : c.owned) label += std::string(key) + " ";
        EXPECT_EQ(fab->GetWorkTime(), c.workTime) << label;
        EXPECT_EQ(fab->HasSparkles(), c.sparkles) << label;
        EXPECT_EQ(fab->GetQualityPercent(), c.quality) << label;
        EXPECT_EQ(fab->size, c.size) << label;
        // The points follow the last picture's size.
        EXPECT_EQ(fab->GetPlayerDockPoint(), TVec2(300 - c.size.x / 2 + 60, 200 - c.size.y / 2 + 140)) << label;
        // Whatever picture is loaded, the drawn sprite stays the animated sprite.
        EXPECT_EQ(fab->sprite, fab->GetAnimSprite());
        for (const char* key : c.owned) SetOwned(key, false);
    }
    // The quality upgrade names a picture that cannot load, and the failure is logged.
    EXPECT_TRUE(log->Has("\"machines/nowhere\" does not load"));
}

TEST_F(MachineTest, AReReadTakesNewUpgradesAndKeepsWhatTheDefinitionDoesNotMention) {
    SetOwned("fab_quality", true);
    CMachineObject* fab = Machine(1000);
    TVec2 button;
    // Button points count from 0 to 2. Index 3 is refused and leaves the output as it was.
    ASSERT_TRUE(fab->GetButtonPoint(2, button));
    EXPECT_EQ(button, TVec2(320, 270));
    EXPECT_FALSE(fab->GetButtonPoint(3, button)) << "three places only";
    EXPECT_EQ(fab->GetQualityPercent(), 50);

    SetOwned("fab_quality", false);
    SetOwned("fab_fast", true);
    // The definition is read again on the same machine. The newly owned fab_fast changes size and
    // button points, but the quality set by the earlier read is not reset.
    EXPECT_TRUE(fab->LoadDefinition(1000));
    EXPECT_EQ(fab->GetQualityPercent(), 50) << "no owned quality upgrade mentions it now";
    EXPECT_EQ(fab->size, TVec2(160, 120));
    ASSERT_TRUE(fab->GetButtonPoint(2, button));
    EXPECT_EQ(button, TVec2(300, 260));
    EXPECT_EQ(fab->sprite, fab->GetAnimSprite());
}

TEST_F(MachineTest, SparklesStartAtTheirPointsAndStopByTheirIds) {
    SetOwned("fab_fast", true);
    CMachineObject* fab = Machine(1000);
    Choose(fab, Button(fab, 1));
    std::vector<CItemObject*> hands;
    Arrive(fab, hands);
    Step();
    ASSERT_EQ(fab->GetEmitters().size(), 2u);
    // (44, 55) and (81, 55) of a 160 x 120 picture at (300, 200).
    const TVec2 expected[] = {TVec2(264, 195), TVec2(301, 195)};
    for (size_t i = 0; i < 2; ++i) {
        const Velox::CParticleEmitter& emitter = floor->particles.GetEmitter(fab->GetEmitters()[i]);
        ASSERT_NE(emitter.data, nullptr);
        EXPECT_EQ(emitter.data->point, expected[i]);
        EXPECT_FALSE(emitter.ending);
    }
    // By the time the machine is done, each emitter is either ending or has no particles left.
    StepUntil(fab, CMachineObject::kDone);
    for (int id : fab->GetEmitters()) {
        const Velox::CParticleEmitter& emitter = floor->particles.GetEmitter(id);
        EXPECT_TRUE(emitter.ending || emitter.particles.empty()) << "emitter " << id;
    }
}

TEST_F(MachineTest, APatternizerTakesTheGarmentAndCollectsAndRestartsInOneArrival) {
    CMachineObject* pat = Machine(1100);
    CButtonObject* flowers = Button(pat, 2);
    Choose(pat, flowers);
    std::vector<CItemObject*> hands;
    Arrive(pat, hands);
    Step();
    // With empty hands the patternizer has nothing to style, so it stays idle and posts no notice.
    EXPECT_EQ(pat->currentState, CMachineObject::kIdle) << "nothing to style";
    EXPECT_TRUE(notices.ids.empty());

    CItemObject* first = Garment();
    hands = {first};
    // The patternizer takes the garment out of the player's hands and starts at once.
    Arrive(pat, hands);
    EXPECT_TRUE(hands.empty());
    EXPECT_EQ(notices.ids, std::vector<int>{CMachineObject::kPatternizerStarted});
    Step();
    // A click while it works sends the player but keeps the job.
    CButtonObject* other = Button(pat, 2);
    // While the machine works, a click on another button only sends a second walk. The job stays
    // flowers.
    Choose(pat, other);
    EXPECT_EQ(pat->GetJob(), flowers);
    EXPECT_EQ(Walks().size(), 2u);
    ASSERT_GT(StepUntil(pat, CMachineObject::kDone), 0);
    // The product is the same garment object, now carrying item 20.
    EXPECT_EQ(pat->GetProduct(), first);
    EXPECT_EQ(first->GetDesc().itemId, 20);
    EXPECT_EQ(pat->GetJob(), nullptr);

    Choose(pat, flowers);
    CItemObject* second = Garment();
    hands = {second};
    // One arrival hands back the finished product, takes the new garment through the flowers
    // button and starts again. The notices read start, finish, start.
    Arrive(pat, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{first}) << "the product for the new garment";
    EXPECT_EQ(flowers->GetTakenItem(), second);
    EXPECT_EQ(notices.ids, (std::vector<int>{603, 601, 603}));
    Step();
    EXPECT_EQ(pat->currentState, CMachineObject::kWorking);
}

TEST_F(MachineTest, ADoodazzlerKeepsItsButtonAndHandsNothingWhenItsProductIsGone) {
    CMachineObject* dood = Machine(1200);
    CButtonObject* sparkle = Button(dood, 3);
    CButtonObject* clicked = Button(dood, 3);
    // The button set here stays the job. Later clicks on other buttons do not replace it.
    static_cast<CDoodazzlerObject*>(dood)->SetButton(sparkle);
    Choose(dood, clicked);
    EXPECT_EQ(dood->GetJob(), sparkle) << "clicks do not choose the doodazzler's job";

    CItemObject* first = Styled();
    std::vector<CItemObject*> hands{first};
    Arrive(dood, hands);
    Step();
    ASSERT_EQ(dood->currentState, CMachineObject::kWorking);
    // The item being decorated goes from the floor.
    first->flags |= Velox::CObject::kDead;
    ASSERT_GT(StepUntil(dood, CMachineObject::kDone), 0);
    EXPECT_EQ(dood->GetProduct(), nullptr);
    EXPECT_EQ(dood->GetJob(), sparkle);

    CItemObject* second = Styled();
    hands = {second};
    // The dead item leaves nothing to hand over. The new item is taken, no null is pushed into the
    // hands, and no notice is posted.
    Arrive(dood, hands);
    EXPECT_TRUE(hands.empty()) << "no null goes into the hands";
    EXPECT_TRUE(notices.ids.empty()) << "the doodazzler posts no notices";
    ASSERT_GT(StepUntil(dood, CMachineObject::kDone), 0);
    ASSERT_EQ(dood->GetProduct(), second);
    EXPECT_EQ(second->GetDesc().doodadId, 40);
}

TEST_F(MachineTest, TheDoodazzlerIgnoresPointsHighAboveItsPosition) {
    CMachineObject* fab = Machine(1000, TVec2(300, 200));
    CMachineObject* dood = Machine(1200, TVec2(600, 200));
    // Both pictures reach 50 pixels above their positions.
    EXPECT_TRUE(fab->HitTest(TPoint{300, 155}));
    // The doodazzler answers at 162 but not at 161, even though its picture reaches higher.
    EXPECT_TRUE(dood->HitTest(TPoint{600, 162}));
    EXPECT_FALSE(dood->HitTest(TPoint{600, 161}));
    EXPECT_FALSE(dood->HitTest(TPoint{600, 155}));
    EXPECT_FALSE(fab->HitTest(TPoint{300, 149}));
    // A click that goes through the object list's mouse up reaches the doodazzler, which sends its
    // own walk kind.
    EXPECT_TRUE(floor->objects.OnMouseUp(TPoint{600, 230}));
    EXPECT_EQ(Walks().back(), std::make_pair(int(CStation::kDoodazzlerWalk), static_cast<Velox::CObject*>(dood)));
}

TEST_F(MachineTest, PausingSilencesAndFreezesOnlyAWorkingMachine) {
    CMachineObject* fab = Machine(1000);
    // Pausing an idle machine makes no sound call.
    fab->SetPaused(true);
    EXPECT_TRUE(sounds.calls.empty()) << "idle: nothing to pause";
    Choose(fab, Button(fab, 1));
    std::vector<CItemObject*> hands;
    Arrive(fab, hands);
    Step();
    ASSERT_TRUE(fab->GetAnimSprite()->IsPlaying(-1));
    // Pausing while working freezes the animation and pauses the loop sound. Unpausing resumes
    // both.
    fab->SetPaused(true);
    EXPECT_FALSE(fab->GetAnimSprite()->IsPlaying(-1));
    fab->SetPaused(false);
    EXPECT_TRUE(fab->GetAnimSprite()->IsPlaying(-1));
    EXPECT_EQ(sounds.calls, (Sounds{"loop audio/sfx/fab_working.ogg", "pause audio/sfx/fab_working.ogg",
                                    "resume audio/sfx/fab_working.ogg"}));
}

TEST_F(MachineTest, AMachineWithoutDefinitionIsReachedThroughItsButtonsOnly) {
    CMachineObject* lost = Machine(1050);
    // Without a definition there is no sprite and the size is zero, so hit tests always miss.
    EXPECT_EQ(lost->sprite, nullptr);
    EXPECT_EQ(lost->size, TVec2(0, 0));
    EXPECT_FALSE(lost->HitTest(TPoint{300, 200}));
    // A clicked message from a button still sends the player's walk, but no checkmark is shown.
    lost->OnMessage(CButtonObject::kClickedMessage, nullptr, 0, 0, 0);
    EXPECT_EQ(Walks().size(), 1u);
    EXPECT_FALSE(lost->IsCheckmarkShown());
    EXPECT_TRUE(log->Has("machines.xml holds no machine 1050"));
}

TEST_F(MachineTest, TheWorkingSoundStopsWhenTheMachineGoes) {
    CMachineObject* fab = Machine(1000);
    // Removal stops the working sound even though this machine never started.
    floor->objects.RemoveObject(fab);
    EXPECT_EQ(sounds.calls, Sounds{"stop audio/sfx/fab_working.ogg"});
}

TEST_F(MachineTest, MachineSequencesStillPlayAfterTenSeconds) {
    CMachineObject* fab = Machine(1000);
    Step(5);
    // Ten seconds pass at once. The idle sequence and then the working sequence must both still be
    // playing.
    Advance(10000);
    EXPECT_TRUE(fab->GetAnimSprite()->IsPlaying(-1));
    Choose(fab, Button(fab, 1));
    std::vector<CItemObject*> hands;
    Arrive(fab, hands);
    Step();
    Advance(10000);
    EXPECT_TRUE(fab->GetAnimSprite()->IsPlaying(-1));
}

}  // namespace

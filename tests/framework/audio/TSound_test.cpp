/*
 * Tests sounds fetched by name through the asset manager. Get caches one sound per name, storage
 * mode and group under a key of the form name;mode;group, and each Play makes a new instance with
 * its own stream. Stop, Pause and StopInstance act on the instances the sound still holds, and
 * finished instances are dropped along with their streams and device buffers. Each failure returns
 * an empty pointer and writes a log line, and the fixture installs its own asset manager as the
 * global one for each test.
 */
#include "framework/audio/TSound.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TAssetMap.h"
#include "tests/framework/audio/AudioRig.h"

#include <gtest/gtest.h>

namespace {

// Every test here has an asset manager, as the platform object provides one for the run.
class TSoundTest : public ::testing::Test {
protected:
    void SetUp() override { TAssetManager::SetInstance(&assets); }
    // Clearing the global instance keeps it from pointing at the fixture's destroyed member.
    void TearDown() override { TAssetManager::SetInstance(nullptr); }
    TAssetManager assets;
};

// A "?group=" option overrides the group argument and is cut from the key. Other options, such as
// volume, are dropped from the key without effect. The key keeps the name's extension and case,
// and its 1 or 0 marks an in-memory or a streamed sound.
TEST_F(TSoundTest, NameOptionsChooseTheGroupAndMakeTheKey) {
    RegisteredFile file("sfx/ding.ogg", oggfixture::tone(0.1, 1, 22050));
    struct Case {
        const char* name;
        bool inMemory;
        int group;
        const char* key;
        int dataGroup;
    };
    const Case cases[] = {
        {"sfx/ding?group=7", true, 1000, "sfx/ding;1;7", 7},
        {"sfx/ding.ogg", false, 1001, "sfx/ding.ogg;0;1001", 1001},
        {"sfx/ding", true, -1, "sfx/ding;1;-1", -1},
        {"sfx/ding?volume=3", true, 1000, "sfx/ding;1;1000", 1000},
        {"SFX/DING.OGG?group=1001", true, 0, "SFX/DING.OGG;1;1001", 1001},
    };
    for (const Case& c : cases) {
        auto sound = TSound::Get(c.name, c.inMemory, c.group);
        ASSERT_TRUE(sound) << c.name;
        EXPECT_EQ(assets.FindAsset(c.key), sound) << c.key;
        EXPECT_EQ(sound->GetData()->GetGroup(), c.dataGroup) << c.name;
        EXPECT_TRUE(sound->IsKindOf(TSound::TypeKey()));
        EXPECT_TRUE(sound->IsKindOf(TAsset::TypeKey()));
        EXPECT_STREQ(sound->GetClassName(), "TSound");
    }
}

// The same name, mode and group return the same object, while a change in mode or group gives
// another. Two Plays give two instances with two separate streams.
TEST_F(TSoundTest, OneSoundPerNameModeAndGroupWithANewInstancePerPlay) {
    AudioRig rig;
    RegisteredFile file("music/theme.ogg", oggfixture::tone(3.0, 2, 44100));
    auto first = TSound::Get("music/theme", false, 1001);
    auto again = TSound::Get("music/theme", false, 1001);
    auto otherGroup = TSound::Get("music/theme", false, 1000);
    auto inMemory = TSound::Get("music/theme", true, 1001);
    ASSERT_TRUE(first && otherGroup && inMemory);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherGroup);
    EXPECT_NE(first, inMemory);
    auto a = first->Play(true);
    auto b = first->Play(true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetStream(), b->GetStream());
    EXPECT_EQ(first->GetInstanceCount(), 2u);
}

// The log lines show ".ogg" added to a name given without it, and a file of non-Ogg bytes fails in
// both modes.
TEST_F(TSoundTest, FailuresGiveAnEmptyPointerAndALogLine) {
    CapturedLog log;
    RegisteredFile notOgg("sfx/text.ogg", std::vector<std::uint8_t>(200, 'x'));
    EXPECT_EQ(TSound::Get("", true, 1000), nullptr);
    EXPECT_EQ(TSound::Get("sfx/missing", true, 1000), nullptr);
    EXPECT_EQ(TSound::Get("sfx/text", true, 1000), nullptr);
    EXPECT_EQ(TSound::Get("sfx/text", false, 1000), nullptr);
    const std::string text = log.Text();
    EXPECT_NE(text.find("OGG file not found: sfx/missing.ogg"), std::string::npos) << text;
    EXPECT_NE(text.find("OGG file could not be opened: sfx/text.ogg"), std::string::npos) << text;
}

TEST_F(TSoundTest, PlayNeedsLoadedDataAndASoundManager) {
    CapturedLog log;
    RegisteredFile file("sfx/ding.ogg", oggfixture::tone(0.1, 1, 22050));
    auto loaded = TSound::Get("sfx/ding", true, 1000);
    ASSERT_TRUE(loaded);
    // The loaded sound is played before any AudioRig exists, which gives "No Sound Manager". A
    // default-constructed sound played with a manager gives "Play of uninitialized sound".
    EXPECT_EQ(loaded->Play(false), nullptr);
    auto unloaded = std::make_shared<TSound>();
    {
        AudioRig rig;
        EXPECT_EQ(unloaded->Play(false), nullptr);
    }
    const std::string text = log.Text();
    EXPECT_NE(text.find("No Sound Manager"), std::string::npos) << text;
    EXPECT_NE(text.find("Play of uninitialized sound"), std::string::npos) << text;
}

TEST_F(TSoundTest, ShortSoundsPlayOnceAndEverythingElseAsARing) {
    struct Case {
        double seconds;
        int channels;
        bool loop;
        bool oneShot;
    };
    const Case cases[] = {
        {0.1, 1, false, true}, {1.5, 2, false, true}, {1.5, 1, true, false},
        {2.0, 2, false, false}, {2.0, 1, false, false}, {3.0, 2, false, false}, {0.1, 2, true, false},
    };
    for (const Case& c : cases) {
        AudioRig rig;
        RegisteredFile file("sfx/tone.ogg", oggfixture::tone(c.seconds, c.channels, c.channels == 1 ? 22050 : 44100));
        auto sound = TSound::Get("sfx/tone", true, 1000);
        ASSERT_TRUE(sound);
        auto instance = sound->Play(c.loop);
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->GetStream()->IsOneShot(), c.oneShot) << c.seconds << " s, loop " << c.loop;
        const std::uint32_t status = instance->GetStream()->GetBuffer()->GetStatus();
        EXPECT_EQ((status & platform::audio::SoundBuffer::kStatusLooping) != 0, !c.oneShot);
    }
}

// Without a device, 1000 plays, each followed by a service pass, must not pile up: at most two
// instances and one stream remain, and the first stream has been freed.
TEST_F(TSoundTest, AThousandPlaysLeaveABoundedNumberOfInstances) {
    AudioRig rig(false);
    RegisteredFile file("sfx/click.ogg", oggfixture::tone(0.1, 1, 22050));
    auto sound = TSound::Get("sfx/click", true, 1000);
    ASSERT_TRUE(sound);
    std::weak_ptr<TSoundStream> firstStream;
    for (int i = 0; i < 1000; ++i) {
        auto instance = sound->Play(false);
        ASSERT_TRUE(instance);
        if (i == 0) {
            firstStream = instance->GetStream();
        }
        rig.servicePass();
    }
    EXPECT_LE(sound->GetInstanceCount(), 2u);
    EXPECT_LE(rig.manager->GetStreamCount(), 1u);
    EXPECT_TRUE(firstStream.expired()) << "finished streams are released";
}

TEST_F(TSoundTest, FinishedPlaysReleaseTheirDeviceBuffers) {
    AudioRig rig;
    RegisteredFile file("sfx/click.ogg", oggfixture::tone(0.1, 2, 44100));
    auto sound = TSound::Get("sfx/click", true, 1000);
    ASSERT_TRUE(sound);
    std::vector<std::weak_ptr<platform::audio::SoundBuffer>> buffers;
    for (int i = 0; i < 5; ++i) {
        buffers.push_back(sound->Play(false)->GetStream()->GetBuffer());
        // Each 0.1 s click gets eight passes of 0.5 s, far longer than it lasts. After a sixth
        // Play, every earlier device buffer has been freed and only the newest instance is held.
        for (int pass = 0; pass < 8; ++pass) {
            rig.render(0.5);
            rig.servicePass();
        }
    }
    sound->Play(false);
    for (const auto& buffer : buffers) {
        EXPECT_TRUE(buffer.expired());
    }
    EXPECT_EQ(sound->GetInstanceCount(), 1u);
}

TEST_F(TSoundTest, StopAndPauseReachEveryPlay) {
    AudioRig rig;
    RegisteredFile file("music/theme.ogg", oggfixture::tone(3.0, 2, 44100));
    auto sound = TSound::Get("music/theme", false, 1001);
    ASSERT_TRUE(sound);
    // Stop and Pause report false while the sound has no instances.
    EXPECT_FALSE(sound->Stop());
    EXPECT_FALSE(sound->Pause(true));
    auto first = sound->Play(true);
    auto second = sound->Play(false);
    EXPECT_GT(rms(rig.render(0.2)), 1000.0);
    // Pause(true) silences both plays and Pause(false) brings them back.
    EXPECT_TRUE(sound->Pause(true));
    EXPECT_EQ(rms(rig.render(0.2)), 0.0);
    EXPECT_TRUE(sound->Pause(false));
    EXPECT_GT(rms(rig.render(0.2)), 1000.0);

    // StopInstance removes one play and finishes its stream, then Stop removes the rest together
    // with the manager's streams.
    EXPECT_TRUE(sound->StopInstance(first));
    EXPECT_FALSE(sound->StopInstance(nullptr));
    EXPECT_EQ(sound->GetInstanceCount(), 1u);
    EXPECT_TRUE(first->GetStream()->IsFinished());
    EXPECT_TRUE(sound->Stop());
    EXPECT_EQ(sound->GetInstanceCount(), 0u);
    EXPECT_EQ(rig.manager->GetStreamCount(), 0u);
    EXPECT_EQ(rms(rig.render(0.2)), 0.0);
}

TEST_F(TSoundTest, UnpausingDoesNotRestartAFinishedPlay) {
    AudioRig rig;
    RegisteredFile file("sfx/click.ogg", oggfixture::tone(0.1, 2, 44100));
    auto sound = TSound::Get("sfx/click", true, 1000);
    auto instance = sound->Play(false);
    for (int pass = 0; pass < 8; ++pass) {
        rig.render(0.5);
        rig.servicePass();
    }
    ASSERT_TRUE(instance->GetStream()->IsFinished());
    // Pausing and resuming after the click has played out must not restart it.
    sound->Pause(true);
    sound->Pause(false);
    EXPECT_EQ(rms(rig.render(0.5)), 0.0);
}

TEST_F(TSoundTest, HandOverToAQueuedSourceTellsTheInstanceOnceThenForgetsIt) {
    struct Recorder : TSoundInstance::Callback {
        void SoundHandedOver(TSound* sound, TSoundInstance* instance) override { calls.emplace_back(sound, instance); }
        std::vector<std::pair<TSound*, TSoundInstance*>> calls;
    };
    AudioRig rig;
    RegisteredFile file("sfx/chime.ogg", oggfixture::tone(0.1, 2, 44100));
    auto sound = TSound::Get("sfx/chime", true, 1000);
    ASSERT_TRUE(sound);
    auto instance = sound->Play(false);
    ASSERT_TRUE(instance);
    auto recorder = std::make_shared<Recorder>();
    // The recorder is told through the instance's callback when its stream moves on to a queued
    // source.
    instance->SetCallback(recorder);
    const auto& stream = instance->GetStream();
    const auto follower = openTone(0.1, 2, 44100);

    // The next source carries the sound's data as its listener, so a second hand-over reaches it.
    stream->QueueNext(std::make_unique<TMemSpooler>(follower), sound->GetData());
    rig.render(0.3);  // the second half is free
    ASSERT_TRUE(stream->Service(false));
    rig.manager->NotifyListeners();
    rig.manager->NotifyListeners();
    const std::vector<std::pair<TSound*, TSoundInstance*>> once{{sound.get(), instance.get()}};
    EXPECT_EQ(recorder->calls, once) << "told once per hand-over";
    EXPECT_EQ(sound->GetInstanceCount(), 1u);

    // This follower carries no listener, so the second hand-over sends no callback, and the
    // instance already handed over leaves the sound's table.
    stream->QueueNext(std::make_unique<TMemSpooler>(follower), {});
    rig.render(1.0);  // the first half is free
    ASSERT_TRUE(stream->Service(false));
    rig.manager->NotifyListeners();
    EXPECT_EQ(recorder->calls, once) << "the instance was already handed over";
    EXPECT_EQ(sound->GetInstanceCount(), 0u) << "so it leaves the sound's table";
}

TEST_F(TSoundTest, AssetMapsLoadSoundsWhileThereIsASoundManager) {
    RegisteredFile file("sfx/ding.ogg", oggfixture::tone(0.1, 1, 22050));
    {
        AudioRig rig(false);
        TAssetMap map;
        // An entry written with a backslash is found by its slash form. It is loaded in memory
        // under the key sfx/ding;1;1000, and once the rig is gone a map loads no sound at all.
        map.Load("sfx\\ding?group=1000");
        auto sound = map.GetSound<TSound>("sfx/ding?group=1000");
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetData()->GetGroup(), 1000);
        EXPECT_TRUE(sound->GetData()->IsDecodedInAdvance()) << "asset maps hold sounds in memory";
        EXPECT_EQ(assets.FindAsset("sfx/ding;1;1000"), sound);
    }
    TAssetMap withoutSound;
    withoutSound.Load("sfx/ding");
    EXPECT_EQ(withoutSound.Find("sfx/ding"), nullptr);
}

}  // namespace

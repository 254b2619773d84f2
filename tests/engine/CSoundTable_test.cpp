/*
 * Checks how CSoundTable loads sounds from the sound-effect and music folders and how the static
 * play, stop and pause calls reach them by name. The fixture writes OGG tones and a text file into
 * a scratch file system, makes its asset manager the global one, indexes the files and then has
 * the table load them. Tests then fetch each loaded TSound from the asset manager by key and count
 * or inspect its live instances. The static calls go through whichever table is the current
 * instance, so a test can also create, destroy or hand that role to the base game.
 */
#include "engine/CSoundTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CBaseGame.h"
#include "framework/audio/TSound.h"
#include "framework/audio/TSoundStream.h"
#include "framework/core/TAssetManager.h"
#include "tests/framework/audio/AudioRig.h"
#include "tests/framework/core/FileTestSupport.h"

namespace {

// An assets tree with two effects (one in a sub-folder), one music file and a text file among the
// effects, over a sound manager with no sound card.
class SoundTableTest : public ::testing::Test {
protected:
    // Order matters: the asset manager is made global before anything is loaded, every file is
    // written before the name index is built so the index sees it, and LoadSounds runs last.
    SoundTableTest() {
        TAssetManager::SetInstance(&assets);
        const std::vector<std::uint8_t>& tone = oggfixture::tone(0.2, 1, 22050);
        const std::string ogg(tone.begin(), tone.end());
        // Written with a capital D, but the tests look it up as lower-case ding.ogg.
        files.Write("run/assets/audio/sfx/Ding.ogg", ogg);
        files.Write("run/assets/audio/sfx/extra/deep.ogg", ogg);
        // A non-OGG file among the effects, used to show what the loader does with a name that is
        // not a sound.
        files.Write("run/assets/audio/sfx/notes.txt", "not a sound");
        // The music file gets its own tone, made with different arguments from the effects' tone.
        files.Write("run/assets/audio/music/theme.ogg", std::string(oggfixture::tone(3.0, 2, 44100).begin(),
                                                                    oggfixture::tone(3.0, 2, 44100).end()));
        BuildNameIndex();
        table.LoadSounds();
    }
    // Clears the global pointer so later tests cannot reach this fixture's asset manager after it
    // is destroyed.
    ~SoundTableTest() override { TAssetManager::SetInstance(nullptr); }

    // The sound the table would have loaded under that asset key, if it is alive.
    std::shared_ptr<TSound> Loaded(const char* key) { return AssetCast<TSound>(assets.FindAsset(key).get()); }

    // One entry per live instance of the sound, taken in the order the instance map iterates.
    static std::vector<bool> Paused(const std::shared_ptr<TSound>& sound) {
        std::vector<bool> paused;
        for (const auto& [key, instance] : sound->GetData()->Instances()) paused.push_back(instance->GetStream()->IsPaused());
        return paused;
    }

    // Members are built in this order and destroyed in reverse, so the table goes first, while the
    // rig and asset manager still exist.
    ScratchFileSystem files;
    TAssetManager assets;
    AudioRig rig;
    // Constructing the table makes it the current instance, as the first test checks.
    CSoundTable table;
};

TEST_F(SoundTableTest, LoadsTheFilesOfBothFoldersButNotSubFolders) {
    EXPECT_EQ(CSoundTable::GetInstance(), &table);
    // The effect and the music are stored under keys that differ in their suffixes; only the
    // effect is decoded in advance.
    const auto effect = Loaded("audio/sfx/ding.ogg;1;1000");
    const auto music = Loaded("audio/music/theme.ogg;0;1001");
    ASSERT_TRUE(effect);
    ASSERT_TRUE(music);
    EXPECT_TRUE(effect->GetData()->IsDecodedInAdvance());
    // deep.ogg sits in a sub-folder, so no key exists for it.
    EXPECT_FALSE(Loaded("audio/sfx/extra/deep.ogg;1;1000"));
    // The text file is looked up with .ogg appended, and that lookup fails and is logged.
    EXPECT_NE(files.Log().find("OGG file not found: audio/sfx/notes.txt.ogg"), std::string::npos);

    // Each play adds one instance to that sound.
    CSoundTable::PlaySound("audio/sfx/ding.ogg", 0);
    CSoundTable::PlaySound("audio/music/theme.ogg", 1);
    EXPECT_EQ(effect->GetInstanceCount(), 1u);
    EXPECT_EQ(music->GetInstanceCount(), 1u);
}

TEST_F(SoundTableTest, NamesAreMatchedInAnyCaseAndUnknownNamesDoNothing) {
    const auto effect = Loaded("audio/sfx/ding.ogg;1;1000");
    ASSERT_TRUE(effect);
    const std::string logBefore = files.Log();
    struct Case {
        const char* name;
        std::size_t instances;
    };
    // The counts add up because every case plays its name once. Names that are unknown or lack the
    // extension add nothing, the mixed-case spelling makes 1, and the exact spelling makes 2.
    const Case cases[] = {
        {"", 0},
        {"audio/sfx/missing.ogg", 0},
        {"audio/sfx/notes.txt", 0},
        {"audio/sfx/extra/deep.ogg", 0},
        {"audio/sfx/ding", 0},
        {"Audio/SFX/Ding.OGG", 1},
        {"audio/sfx/ding.ogg", 2},
    };
    for (const Case& c : cases) {
        CSoundTable::PlaySound(c.name, 0);
        // Pausing never changes the instance count, so the count shows only what the play call
        // did.
        CSoundTable::PauseSound(c.name, true);
        EXPECT_EQ(effect->GetInstanceCount(), c.instances) << c.name;
    }
    // Nothing to report about names the table does not hold.
    EXPECT_EQ(files.Log(), logBefore);
    // Stopping by a mixed-case name removes both instances played above.
    CSoundTable::StopSound("AUDIO/sfx/DING.ogg");
    EXPECT_EQ(effect->GetInstanceCount(), 0u);
}

TEST_F(SoundTableTest, PauseByNameAndPauseAll) {
    const auto effect = Loaded("audio/sfx/ding.ogg;1;1000");
    const auto music = Loaded("audio/music/theme.ogg;0;1001");
    CSoundTable::PlaySound("audio/sfx/ding.ogg", 1);
    CSoundTable::PlaySound("audio/music/theme.ogg", 1);
    // Pausing by name touches only that sound's instances. The music, played in the same way,
    // stays running.
    CSoundTable::PauseSound("audio/sfx/ding.ogg", true);
    EXPECT_EQ(Paused(effect), std::vector<bool>{true});
    EXPECT_EQ(Paused(music), std::vector<bool>{false});
    CSoundTable::PauseSound("audio/sfx/ding.ogg", false);
    EXPECT_EQ(Paused(effect), std::vector<bool>{false});

    // PauseAll reaches every loaded sound, both the effect and the music.
    CSoundTable::PauseAll(true);
    EXPECT_EQ(Paused(effect), std::vector<bool>{true});
    EXPECT_EQ(Paused(music), std::vector<bool>{true});
    CSoundTable::PauseAll(false);
    EXPECT_EQ(Paused(effect), std::vector<bool>{false});
    EXPECT_EQ(Paused(music), std::vector<bool>{false});
}

TEST_F(SoundTableTest, WithoutATableNothingPlays) {
    const auto effect = Loaded("audio/sfx/ding.ogg;1;1000");
    {
        // The table the program reaches is the newest; once it is gone, none is reached.
        CSoundTable other;
        // The newest table takes the role from the fixture's table.
        EXPECT_EQ(CSoundTable::GetInstance(), &other);
    }
    // The role does not go back to the fixture's table, even though it still exists.
    EXPECT_EQ(CSoundTable::GetInstance(), nullptr);
    // With no current table, these calls are no-ops: the effect's count stays 0.
    CSoundTable::PlaySound("audio/sfx/ding.ogg", 0);
    CSoundTable::StopSound("audio/sfx/ding.ogg");
    CSoundTable::PauseAll(true);
    EXPECT_EQ(effect->GetInstanceCount(), 0u);
}

// The table the program reaches is the base game's, with every sound loaded; it goes with the game.
TEST_F(SoundTableTest, TheBaseGameMakesTheTableTheProgramReaches) {
    const auto effect = Loaded("audio/sfx/ding.ogg;1;1000");
    const auto music = Loaded("audio/music/theme.ogg;0;1001");
    {
        // The game's table plays the very sound assets the fixture looked up, so their counts
        // rise. Names still match in any case.
        Velox::CBaseGame game;
        ASSERT_NE(game.GetSoundTable(), nullptr);
        EXPECT_EQ(CSoundTable::GetInstance(), game.GetSoundTable());
        CSoundTable::PlaySound("Audio/Sfx/Ding.ogg", 0);
        CSoundTable::PlaySound("audio/music/theme.ogg", 1);
        EXPECT_EQ(effect->GetInstanceCount(), 1u);
        EXPECT_EQ(music->GetInstanceCount(), 1u);
    }
    // When the game is destroyed, its table is gone and nothing is left as the current instance.
    EXPECT_EQ(CSoundTable::GetInstance(), nullptr);
}

}  // namespace

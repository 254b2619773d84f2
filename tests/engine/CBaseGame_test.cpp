/*
 * Tests CBaseGame's hand-over between screens, its Lua binding and its music calls. HandOver and
 * SetInitParameter leave one block with the live game, and TakeInitParameter gives it to the first
 * taker and size 0 afterwards. Scripts can call SetInitParameter only while a game built on their
 * state lives. The music tests play registered tone files and measure the rendered output.
 */
#include "engine/CBaseGame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/audio/TSound.h"
#include "framework/core/TAssetManager.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"
#include "framework/script/lua/lauxlib.h"
#include "tests/framework/audio/AudioRig.h"

namespace {

using Velox::CBaseGame;
using Velox::CHandOverBlock;

// A record of the kind screens hand to one another.
struct LevelRecord {
    int shop = 0;
    int level = 0;
    // The label is zero-filled, so "day" in 3 of the 12 characters ends with a terminator that
    // EXPECT_STREQ relies on.
    std::array<char, 12> label{};
};

TEST(HandOver, AScriptIntegerGoesToTheNextScreenOnly) {
    CBaseGame game;
    game.SetInitParameter(3);
    const CHandOverBlock first = CBaseGame::TakeInitParameter();
    EXPECT_EQ(first.size, 3u);
    EXPECT_FALSE(first.value.has_value());
    // An integer hand-over carries only a size, so no typed value can be fetched.
    EXPECT_EQ(first.Get<int>(), nullptr);

    const CHandOverBlock second = CBaseGame::TakeInitParameter();
    EXPECT_EQ(second.size, 0u);
    EXPECT_FALSE(second.value.has_value());
}

TEST(HandOver, ATypedRecordArrivesIntactAndOnlyAsItsOwnType) {
    CBaseGame game;
    CBaseGame::HandOver(sizeof(LevelRecord), LevelRecord{2, 7, {'d', 'a', 'y'}});
    const CHandOverBlock block = CBaseGame::TakeInitParameter();
    EXPECT_EQ(block.size, sizeof(LevelRecord));
    const LevelRecord* record = block.Get<LevelRecord>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shop, 2);
    EXPECT_EQ(record->level, 7);
    EXPECT_STREQ(record->label.data(), "day");
    // Get checks the stored type, so reading a LevelRecord block as an int gives null.
    EXPECT_EQ(block.Get<int>(), nullptr) << "a screen expecting another record finds none";

    // A later integer replaces the record.
    CBaseGame::HandOver(sizeof(LevelRecord), LevelRecord{});
    game.SetInitParameter(-1);
    const CHandOverBlock replaced = CBaseGame::TakeInitParameter();
    // The -1 is stored as an unsigned 32-bit size, wrapping to 0xFFFFFFFF, and the earlier record
    // is gone.
    EXPECT_EQ(replaced.size, 0xFFFFFFFFu);
    EXPECT_EQ(replaced.Get<LevelRecord>(), nullptr);
}

// Runs a line of script; the status of the run, -1 when it does not compile.
int RunLine(TScript& script, const std::string& code) {
    lua_State* state = script.GetState();
    // The guard restores the Lua stack on every return, including the early one on a compile
    // error.
    TLuaStackGuard guard(state);
    if (luaL_loadbuffer(state, code.data(), code.size(), "line") != 0) return -1;
    // Runs the chunk just loaded with no arguments and no results.
    return script.RunFunction(0, 0);
}

class ScriptHandOver : public ::testing::Test {
protected:
    void SetUp() override { TAssetManager::SetInstance(&assets); }
    void TearDown() override { TAssetManager::SetInstance(nullptr); }

    CapturedLog log;
    TAssetManager assets;
    TScript script;
};

TEST_F(ScriptHandOver, SetInitParameterHandsTheNextScreenAnInteger) {
    CBaseGame game(script.GetState());
    // 2.9 is cut to 2, -1 wraps to 0xFFFFFFFF, and NaN, a value far out of range and a missing
    // argument all give 0.
    struct Case {
        const char* call;
        uint32_t size;
    } cases[] = {
        {"SetInitParameter(3)", 3},
        {"SetInitParameter(2.9)", 2},
        {"SetInitParameter(-1)", 0xFFFFFFFFu},
        {"SetInitParameter(0/0)", 0},
        {"SetInitParameter(1e300)", 0},
        {"SetInitParameter()", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A typed block is put in place before every call, so each check shows that the script's
        // call replaces it completely.
        CBaseGame::HandOver(99, 1.5);
        ASSERT_EQ(RunLine(script, c.call), 0);
        const CHandOverBlock first = CBaseGame::TakeInitParameter();
        EXPECT_EQ(first.size, c.size);
        EXPECT_FALSE(first.value.has_value()) << "a script hands over no record";
        EXPECT_EQ(CBaseGame::TakeInitParameter().size, 0u) << "a second screen gets nothing";
    }
}

TEST_F(ScriptHandOver, TheFunctionGoesWithTheGame) {
    {
        CBaseGame game(script.GetState());
        ASSERT_EQ(RunLine(script, "SetInitParameter(1)"), 0);
    }
    // Once the game is destroyed the global is gone; the call fails at run time and the Lua error
    // is logged.
    EXPECT_EQ(RunLine(script, "SetInitParameter(1)"), LUA_ERRRUN);
    EXPECT_NE(log.Text().find("attempt to call global `SetInitParameter' (a nil value)"), std::string::npos) << log.Text();
    CBaseGame later;
    // A game made without a script state binds nothing, even though it is alive.
    EXPECT_EQ(RunLine(script, "SetInitParameter(1)"), LUA_ERRRUN) << "a game made without a script binds nothing";
    EXPECT_EQ(CBaseGame::TakeInitParameter().size, 0u);
}

TEST(HandOver, NothingWaitsWithoutAGame) {
    // With no game alive, HandOver is dropped and nothing waits for the next taker.
    ASSERT_EQ(CBaseGame::GetInstance(), nullptr);
    CBaseGame::HandOver(4, 4);
    EXPECT_EQ(CBaseGame::TakeInitParameter().size, 0u);
    {
        CBaseGame game;
        EXPECT_EQ(CBaseGame::GetInstance(), &game);
    }
    EXPECT_EQ(CBaseGame::GetInstance(), nullptr);
}

TEST(BaseGame, SetChangedFlagRaisesTheFlag) {
    CBaseGame::SetChangedFlag();
    EXPECT_TRUE(CBaseGame::GetChangedFlag());
}

// Music on the null sound device, from sounds registered as memory files.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override { TAssetManager::SetInstance(&assets); }
    void TearDown() override { TAssetManager::SetInstance(nullptr); }

    // Counts live instances of the sound in the music group; 0 when the sound cannot be found.
    static size_t Plays(const char* name) {
        std::shared_ptr<TSound> sound = TSound::Get(name, false, CBaseGame::kMusicGroup);
        return sound ? sound->GetInstanceCount() : 0;
    }

    CapturedLog log;
    TAssetManager assets;
    AudioRig rig;
    // Registered with ".ogg", but PlayMusic and TSound::Get refer to them without the extension.
    RegisteredFile shop{"music/shop.ogg", oggfixture::tone(3.0, 2, 44100)};
    RegisteredFile menu{"music/menu.ogg", oggfixture::tone(3.0, 2, 22050)};
    // Declared last, so the game is built after the assets and audio rig and destroyed before
    // them.
    CBaseGame game;
};

TEST_F(MusicTest, PlayingTwiceLeavesOnePlay) {
    CBaseGame::PlayMusic("music/shop");
    CBaseGame::PlayMusic("music/shop");
    EXPECT_EQ(Plays("music/shop"), 1u);
    // A second play of the same track neither restarts it nor opens a second stream.
    EXPECT_EQ(rig.manager->GetStreamCount(), 1u);
    EXPECT_STREQ(CBaseGame::GetMusicName().CStr(), "music/shop");
    // An RMS above 1000 over 0.2 s of rendered output shows the music is heard.
    EXPECT_GT(rms(rig.render(0.2)), 1000.0);
}

TEST_F(MusicTest, SwitchingTracksStopsTheOldOne) {
    CBaseGame::PlayMusic("music/shop");
    CBaseGame::PlayMusic("music/menu");
    EXPECT_EQ(Plays("music/shop"), 0u);
    EXPECT_EQ(Plays("music/menu"), 1u);
    EXPECT_STREQ(CBaseGame::GetMusicName().CStr(), "music/menu");
}

TEST_F(MusicTest, StoppingForgetsTheMusicAndAgainDoesNothing) {
    // Stopping when nothing plays leaves the name empty without failing.
    CBaseGame::StopCurrentMusic();
    EXPECT_TRUE(CBaseGame::GetMusicName().IsEmpty());

    CBaseGame::PlayMusic("music/shop");
    CBaseGame::StopCurrentMusic();
    EXPECT_EQ(Plays("music/shop"), 0u);
    EXPECT_TRUE(CBaseGame::GetMusicName().IsEmpty());
    EXPECT_EQ(rms(rig.render(0.2)), 0.0);
    CBaseGame::StopCurrentMusic();
    EXPECT_TRUE(CBaseGame::GetMusicName().IsEmpty());
}

TEST_F(MusicTest, PausingHoldsTheMusicAndResumingGoesOn) {
    // A pause before any music is given, then a pause after play; the output stays silent until
    // resumed.
    CBaseGame::PauseMusic(true);
    CBaseGame::PlayMusic("music/shop");
    CBaseGame::PauseMusic(true);
    EXPECT_EQ(rms(rig.render(0.2)), 0.0);
    CBaseGame::PauseMusic(false);
    EXPECT_GT(rms(rig.render(0.2)), 1000.0);
}

TEST_F(MusicTest, StopMusicByNameStopsAPlayTheGameDidNotStart) {
    std::shared_ptr<TSound> menuSound = TSound::Get("music/menu", false, CBaseGame::kMusicGroup);
    ASSERT_TRUE(menuSound);
    // Started directly rather than through PlayMusic; StopMusic by name still stops it, while an
    // unknown name leaves the current music alone.
    menuSound->Play(true);
    CBaseGame::PlayMusic("music/shop");
    CBaseGame::StopMusic("music/menu");
    EXPECT_EQ(Plays("music/menu"), 0u);
    EXPECT_EQ(Plays("music/shop"), 1u);
    CBaseGame::StopMusic("music/missing");
    EXPECT_STREQ(CBaseGame::GetMusicName().CStr(), "music/shop");
}

TEST_F(MusicTest, MissingMusicIsRememberedByNameAndPlaysNothing) {
    // The name is kept even though no stream opens, and pausing and stopping it still work.
    CBaseGame::PlayMusic("music/missing");
    EXPECT_STREQ(CBaseGame::GetMusicName().CStr(), "music/missing");
    EXPECT_EQ(rig.manager->GetStreamCount(), 0u);
    CBaseGame::PauseMusic(true);
    CBaseGame::StopCurrentMusic();
    EXPECT_TRUE(CBaseGame::GetMusicName().IsEmpty());
}

}  // namespace

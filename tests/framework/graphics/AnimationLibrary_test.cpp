// The animation library on a bare interpreter, with the sprite's functions stood in for by Lua
// functions that note their calls.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/AnimationLibrary.h"
#include "framework/script/LuaValues.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lualib.h"

namespace {

// Globals that stand in for the sprite's functions. Each one appends a line to `calls` instead of
// acting. Load fails only for the name "missing". Random returns a + b so the result can be
// checked. GetScript returns two sequences that show frame 7 and frame 8. WaitLuaNextFrame reads
// the vararg `arg` table, so a call with no arguments is noted as a bare "wait".
const char* const kStubs = R"(
calls = {}
local function note(text) table.insert(calls, text) end
function SetCurrentFrame(f) note("frame " .. f) end
function WaitLuaNextFrame(...) if arg.n == 0 then note("wait") else note("wait " .. tostring(arg[1])) end end
function SetAlpha(a) note("alpha " .. a) end
function Load(name, image, mask) note("load " .. name .. "|" .. image .. "|" .. mask) return name ~= "missing" end
function GetScript() return "function DoAnim() SetCurrentFrame(7) end function Other() SetCurrentFrame(8) end" end
function Die() note("die") end
function Pause(pause, depth) note("pause " .. tostring(pause) .. " " .. depth) end
function IsPlaying(depth) note("playing " .. depth) return true end
function Random(a, b) note("random " .. a .. " " .. b) return a + b end
)";

// A text and the calls it makes, joined by "; ".
struct CallsCase {
    const char* code;
    const char* calls;
};

class AnimationLibraryTest : public ::testing::Test {
protected:
    // The stubs are run after the library, so any global of the same name that the library defined
    // is replaced by its stub. An ASSERT failure here ends the test before its body runs.
    void SetUp() override {
        state = lua_open();
        luaopen_base(state);
        luaopen_string(state);
        luaopen_table(state);
        // Clears whatever the luaopen calls left on the stack.
        lua_settop(state, 0);
        ASSERT_TRUE(RunAnimationLibrary(state));
        ASSERT_EQ(Run(kStubs), "");
    }
    void TearDown() override { lua_close(state); }

    // Runs the text; the error message, or "" when it ran.
    std::string Run(const std::string& code) {
        // If loading fails, the pcall is skipped. In both cases the error message is left on top
        // of the stack.
        if (luaL_loadbuffer(state, code.data(), code.size(), "test") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
            const std::string message = GetLuaString(state, -1).CStr();
            lua_settop(state, 0);
            // An empty message becomes "error" so that "" keeps meaning the text ran.
            return message.empty() ? "error" : message;
        }
        return "";
    }
    // The calls the stubs noted while the text ran, joined by "; ".
    std::string Calls(const std::string& code) {
        Run("calls = {}");
        const std::string error = Run(code);
        if (!error.empty()) return "error: " + error;
        return Value("table.concat(calls, '; ')");
    }
    // Stores tostring of the expression in the global _value and reads it back with rawget, which
    // skips metamethods. The pop keeps the stack empty between calls.
    std::string Value(const std::string& expression) {
        Run("_value = tostring(" + expression + ")");
        lua_pushstring(state, "_value");
        lua_rawget(state, LUA_GLOBALSINDEX);
        const std::string value = GetLuaString(state, -1).CStr();
        lua_pop(state, 1);
        return value;
    }

    lua_State* state = nullptr;
};

TEST_F(AnimationLibraryTest, FramesCountFromOneAndWaitTheDelayAfterEach) {
    // All cases share one interpreter, so delay(60) from the second case is still in force in the
    // loop case. The fifth case sets the delay back to 16 for the cases after it. Lua frame
    // numbers count from 1 and the sprite's from 0, so frames{3} shows frame 2.
    const CallsCase cases[] = {
        {"frames{1,2,3}", "frame 0; wait 16; frame 1; wait 16; frame 2; wait 16"},
        {"delay(60) frames{3}", "frame 2; wait 60"},
        {"frames{}", ""},
        {"loop(2, {2,1})", "frame 1; wait 60; frame 0; wait 60; frame 1; wait 60; frame 0; wait 60"},
        {"delay(16) loop(0, {1})", ""},
        {"showFrame()", "wait 16"},
        {"pause(250)", "wait 250"},
        {"pause()", "wait nil"},
    };
    for (const CallsCase& c : cases) EXPECT_EQ(Calls(c.code), c.calls) << c.code;
    Run("frames{4,5}");
    EXPECT_EQ(Value("count"), "2");
    EXPECT_EQ(Value("frame"), "5");
}

TEST_F(AnimationLibraryTest, FadesStepTheAlphaOncePerFrameUntilTheyEnd) {
    // fadeout(4) starting from alpha 1 steps by -0.25 for four frames: 0.75, 0.5, 0.25, 0. The
    // fifth frame sets no alpha. fadein(2) closes the gap to 1 in two steps, so starting from 0.5
    // the step is 0.25, giving 0.75 and then 1.
    const CallsCase cases[] = {
        {"fadeout(4) frames{1,2,3,4,5}",
         "alpha 0.75; frame 0; wait 16; alpha 0.5; frame 1; wait 16; alpha 0.25; frame 2; wait 16; alpha 0; frame 3; "
         "wait 16; frame 4; wait 16"},
        {"setAlpha(0) fadein(2) frames{1,2,3}", "alpha 0; alpha 0.5; frame 0; wait 16; alpha 1; frame 1; wait 16; frame 2; wait 16"},
        {"setAlpha(0.5) fadein(2) frames{1,2}", "alpha 0.5; alpha 0.75; frame 0; wait 16; alpha 1; frame 1; wait 16"},
    };
    for (const CallsCase& c : cases) {
        // Fades keep their progress in globals, so each case starts from full alpha with no fade
        // running. Afterwards the test checks that the fade counters are back at zero.
        Run("alpha = 1 alphadelta = 0 alphacount = 0");
        EXPECT_EQ(Calls(c.code), c.calls) << c.code;
        EXPECT_EQ(Value("alphacount"), "0");
        EXPECT_EQ(Value("alphadelta"), "0");
    }
}

TEST_F(AnimationLibraryTest, RunLoadsADescriptionAndPlaysOneOfItsSequences) {
    const CallsCase cases[] = {
        {"run{'anims/a'}", "load anims/a||; frame 7"},
        {"run{'anims/a', image = 'i.png', mask = 'm.png', anim = 'Other'}", "load anims/a|i.png|m.png; frame 8"},
        {"run{'missing'}", "load missing||"},
        {"run{'anims/a', anim = 'Absent'}", "error: "},
    };
    for (const CallsCase& c : cases) {
        const std::string calls = Calls(c.code);
        // Only the expected prefix is compared. An error's own text and any calls after the
        // expected ones are therefore not pinned.
        EXPECT_EQ(calls.substr(0, std::string(c.calls).size()), c.calls) << c.code;
    }
}

TEST_F(AnimationLibraryTest, TheShortFormsCallTheSpritesFunctions) {
    const CallsCase cases[] = {
        {"die()", "die"},
        {"halt()", "pause true -1"},
        {"stop()", "pause true -1"},
        {"stop(2)", "pause true 2"},
        {"_r = isPlaying()", "playing -1"},
        {"_r = isPlaying(0)", "playing 0"},
        {"_r = random(2, 3)", "random 2 3"},
        {"endReferences()", ""},
    };
    for (const CallsCase& c : cases) EXPECT_EQ(Calls(c.code), c.calls) << c.code;
    // 5 is the stub's 2 + 3, which shows the sprite's return value reaching the caller.
    EXPECT_EQ(Value("random(2, 3)"), "5");
    EXPECT_EQ(Value("isPlaying()"), "true");
}

TEST_F(AnimationLibraryTest, TheLibraryIsAPrecompiledChunkNamedGanimationscript) {
    const std::string& chunk = GetAnimationLibraryChunk();
    ASSERT_FALSE(chunk.empty());
    // 0x1B is the first byte of a precompiled Lua chunk.
    EXPECT_EQ(chunk[0], '\x1b') << "a precompiled chunk, not source";
    EXPECT_EQ(&GetAnimationLibraryChunk(), &chunk) << "compiled once";
    // The error raised inside the library names its chunk, which shows the chunk was loaded under
    // that name.
    EXPECT_NE(Run("frames(nil)").find("ganimationscript"), std::string::npos);
    EXPECT_EQ(Value("alpha"), "1");
}

}  // namespace

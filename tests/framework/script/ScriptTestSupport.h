// A scratch world for the script host's tests: a working folder with an assets tree, a debug log
// the test can read, a fake clock and an asset manager of its own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "framework/core/TAssetManager.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"
#include "framework/script/lua/lauxlib.h"
#include "platform/os/Clock.h"
#include "tests/framework/core/FileTestSupport.h"

// Lets test failures show framework strings as text.
inline void PrintTo(const TString& text, std::ostream* out) { *out << '"' << text.CStr() << '"'; }

// Compiles and runs a Lua text through the script (no results); returns the status, -1 when the
// text does not compile. The stack is left as it was.
inline int RunChunk(TScript& script, const std::string& code) {
    lua_State* state = script.GetState();
    TLuaStackGuard guard(state);
    if (luaL_loadbuffer(state, code.data(), code.size(), "test") != 0) return -1;
    return script.RunFunction(0, 0);
}

class ScriptTest : public ::testing::Test {
public:
    ScriptTest() { TAssetManager::SetInstance(&assets); }
    ~ScriptTest() override { TAssetManager::SetInstance(nullptr); }

    // Writes a script below the assets folder and indexes it.
    void WriteAsset(const std::string& name, const std::string& bytes) {
        files.Write("run/assets/" + name, bytes);
        BuildNameIndex();
    }
    // Copies a fixture from beside the tests into the assets folder.
    void CopyFixture(const std::string& fixture, const std::string& name) {
        std::ifstream in(std::string(TEST_SOURCE_DIR) + "/fixtures/" + fixture, std::ios::binary);
        ASSERT_TRUE(in) << fixture;
        WriteAsset(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

    std::string Log() const { return files.Log(); }
    // How many log lines hold the text.
    int LogCount(const std::string& text) const {
        const std::string log = Log();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) count++;
        return count;
    }

    // The string form of a global ("" for values without one), read raw.
    static std::string Global(TScript& script, const char* name) {
        lua_State* state = script.GetState();
        TLuaStackGuard guard(state);
        PushRawGlobal(state, name);
        if (lua_isnil(state, -1)) return "nil";
        if (lua_isboolean(state, -1)) return lua_toboolean(state, -1) ? "true" : "false";
        return GetLuaString(state, -1).CStr();
    }

protected:
    ScratchFileSystem files;
    os::FakeClock clock{1000};
    TAssetManager assets;
};

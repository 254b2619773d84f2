// The window tests' fixture with the UI script: a scratch assets folder (scripts and pictures the
// test writes), the real interpreter with the window library, and a main task list that runs the
// script's coroutine when the test says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TStringTable.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/ui/TWindowScript.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/framework/ui/WindowTestSupport.h"

class ScriptedWindowTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        TAssetManager::SetInstance(&assets);
        host->mainTasks = &tasks;
        script = new TWindowScript(strings);
        manager->SetScript(script);
    }
    void TearDown() override {
        // As at shut-down: the windows go first, then the task list with the script.
        manager.reset();
        tasks.DeleteAllTasks();
        WindowManagerTest::TearDown();
        TAssetManager::SetInstance(nullptr);
    }

    // Runs a Lua text in the UI script with the root screen as the current window; the text's
    // result as a string.
    std::string Lua(const std::string& code) { return manager->DoLuaString(root, code.c_str()).CStr(); }
    // The string form of a Lua expression in the UI script, read without disturbing a waiting
    // coroutine.
    std::string Eval(const std::string& expression) { return EvalIn(*script, expression); }
    static std::string EvalIn(TScript& subject, const std::string& expression) {
        lua_State* state = subject.GetState();
        TLuaStackGuard guard(state);
        const std::string code = "return " + expression;
        if (luaL_loadbuffer(state, code.data(), code.size(), "eval") != 0) return "<syntax>";
        if (lua_pcall(state, 0, 1, 0) != 0) return "<error: " + std::string(GetLuaString(state, -1).CStr()) + ">";
        if (lua_isnil(state, -1)) return "nil";
        if (lua_isboolean(state, -1)) return lua_toboolean(state, -1) ? "true" : "false";
        return GetLuaString(state, -1).CStr();
    }
    // Writes a file below the assets folder.
    void WriteAsset(const std::string& name, const std::string& bytes) {
        files.Write("run/assets/" + name, bytes);
        BuildNameIndex();
    }
    // A flat picture under that name (".png" added).
    void WritePicture(const std::string& name, int width, int height, std::array<uint8_t, 4> rgba) {
        const std::vector<uint8_t> png = EncodePng(RgbaPng(width, height, [rgba](int, int) { return rgba; }));
        WriteAsset(name + ".png", std::string(png.begin(), png.end()));
    }
    // One pass of the main task list: the script's coroutine runs when due.
    void RunScriptTasks() { tasks.RunTasks(0); }
    void Click(int x, int y) {
        Send(Event(kEventMouseMove, x, y));
        Send(Event(kEventLeftDown, x, y));
        Send(Event(kEventLeftUp, x, y));
    }

    ScratchFileSystem files;
    TAssetManager assets;
    TStringTable strings;
    TTaskList tasks;
    TWindowScript* script = nullptr;
};

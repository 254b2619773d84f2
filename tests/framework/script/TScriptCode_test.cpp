/*
 * Tests the cache behind TScriptCode::Get, which compiles a script asset into a chunk kept as a
 * byte string. A chunk is compiled again only once no shared pointer holds the cached one. A
 * failed compile gives null and can report its message. TScript runs scripts through this cache,
 * and it still does so when no asset manager is installed.
 */
#include "framework/script/TScriptCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"

namespace {

using ScriptCode = ScriptTest;

TEST_F(ScriptCode, HeldCodeIsNotCompiledAgain) {
    WriteAsset("scripts/screen.lua", "version = 1");
    TScript script;
    // The held pointer keeps the version 1 chunk alive, so the rewrite below must not be seen
    // while it exists.
    std::shared_ptr<TScriptCode> held = TScriptCode::Get("scripts/screen.lua", TScript::GetLuaPath(), nullptr);
    ASSERT_NE(held, nullptr);
    WriteAsset("scripts/screen.lua", "version = 2");
    ASSERT_TRUE(script.RunScript("scripts/screen.lua"));
    EXPECT_EQ(Global(script, "version"), "1");
    // A second Get with an empty path and no error string returns the very object still held, not
    // a new compile.
    EXPECT_EQ(TScriptCode::Get("scripts/screen.lua", "", nullptr), held);
    // Once the last holder is gone, the next run compiles the file again and sees version 2.
    held.reset();
    ASSERT_TRUE(script.RunScript("scripts/screen.lua"));
    EXPECT_EQ(Global(script, "version"), "2");
}

TEST_F(ScriptCode, CompileErrorsGiveNoCodeAndTheirMessage) {
    CopyFixture("syntax_error.lua", "scripts/broken.lua");
    TString error;
    EXPECT_EQ(TScriptCode::Get("scripts/broken.lua", "", &error), nullptr);
    EXPECT_NE(std::string(error.CStr()).find("broken.lua:3:"), std::string::npos) << error.CStr();
    EXPECT_EQ(TScriptCode::Get("scripts/broken.lua", "", nullptr), nullptr);
    // An empty name gives no code rather than a crash or a cached entry.
    EXPECT_EQ(TScriptCode::Get("", "", &error), nullptr);
}

TEST_F(ScriptCode, CodeHoldsTheChunkWithItsZeroBytes) {
    WriteAsset("scripts/data.lua", "answer = 42");
    std::shared_ptr<TScriptCode> code = TScriptCode::Get("scripts/data.lua", "", nullptr);
    ASSERT_NE(code, nullptr);
    // The chunk is compiled code and not the source text: it starts with the 0x1b byte and has
    // embedded zero bytes, so it must be read with GetLength, not as a C string.
    EXPECT_EQ(code->GetCode()[0], '\x1b');
    EXPECT_NE(code->GetCode().find('\0'), std::string::npos);
    EXPECT_EQ(code->GetLength(), code->GetCode().size());
    EXPECT_STREQ(code->GetClassName(), "TScriptCode");
    EXPECT_TRUE(code->IsKindOf(TScriptCode::TypeKey()));
    EXPECT_TRUE(code->IsKindOf(TAsset::TypeKey()));
    // Get registers the compiled code in the fixture's asset manager under its file name.
    EXPECT_EQ(assets.FindAsset("scripts/data.lua"), code);
}

TEST_F(ScriptCode, WideSourceFilesRun) {
    CopyFixture("wide_source.lua", "scripts/wide.lua");
    TScript script;
    ASSERT_TRUE(script.RunScript("scripts/wide.lua"));
    EXPECT_EQ(Global(script, "wideAnswer"), "42");
    EXPECT_EQ(Log(), "");
}

TEST_F(ScriptCode, WorksWithoutAnAssetManager) {
    // With the manager cleared, running a script still compiles and runs it.
    TAssetManager::SetInstance(nullptr);
    WriteAsset("scripts/plain.lua", "plain = true");
    TScript script;
    EXPECT_TRUE(script.RunScript("scripts/plain.lua"));
    EXPECT_EQ(Global(script, "plain"), "true");
}

}  // namespace

// What the standard libraries leave outside the script's view: the registry names of the per-type
// event tables, the bytes print writes, and dumps made through the host API.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

// Each test gets a fresh state from SetUp and closes it in TearDown; libraries are opened only
// when a test calls openAll, so tests that skip it run against a state with no libraries loaded.
class LuaLibs : public ::testing::Test {
 protected:
  void SetUp() override { L = lua_open(); }
  void TearDown() override { lua_close(L); }

  void openAll() {
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    // Clears whatever the library openers leave on the stack, so each test's own values start at
    // index 1.
    lua_settop(L, 0);
  }

  // Captures stdout around loading and running the source and returns what was written even when
  // the run fails; on failure the error message is still on top of the stack, which the
  // expectation prints.
  std::string printed(const std::string& source) {
    testing::internal::CaptureStdout();
    int status = luaL_loadbuffer(L, source.data(), source.size(), "=print");
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << lua_tostring(L, -1);
    return out;
  }

  lua_State* L = nullptr;
};

TEST_F(LuaLibs, RegistryNamesEachTypeEventTableAndStringsUseTheStringTable) {
  const char* names[] = {"_boolean", "_lightuserdata", "_number", "_string", "_table",
                         "_function", "_userdata", "_thread", "_wstring"};
  luaopen_base(L);
  lua_settop(L, 0);
  // names is indexed by tag - 1, so tag 1 pairs with "_boolean" and tag 9 with "_wstring"; each
  // registry entry must be the very table lua_gettypemetatable returns.
  for (int tag = 1; tag <= 9; ++tag) {
    lua_pushstring(L, names[tag - 1]);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_gettypemetatable(L, tag);
    EXPECT_TRUE(lua_istable(L, -1)) << names[tag - 1];
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << names[tag - 1];
    lua_settop(L, 0);
  }
  // Tag 0, nil, has no registry entry.
  lua_pushstring(L, "_nil");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);

  // Opening the string library makes the global string table the string type's event table, while
  // the registry's "_string" entry still holds the table base created.
  luaopen_string(L);
  lua_settop(L, 0);
  lua_gettypemetatable(L, LUA_TSTRING);
  lua_pushstring(L, "string");
  lua_rawget(L, LUA_GLOBALSINDEX);
  EXPECT_TRUE(lua_rawequal(L, -1, -2)) << "the string table is the string type's event table";
  lua_pushstring(L, "_string");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_FALSE(lua_rawequal(L, -1, -2)) << "the registry keeps the table it named before";
}

TEST_F(LuaLibs, PrintWritesWideStringsAsUtf8AndNumbersAsFourteenDigits) {
  openAll();
  // The lone unit 0x263A becomes three UTF-8 bytes, the surrogate pair D83D DE00 joins into one
  // four-byte sequence, and 1/3 prints with fourteen significant digits.
  EXPECT_EQ(printed("print(L\"a\\x263A\\xD83D\\xDE00\", 1/3, nil, true)"),
            "a\xE2\x98\xBA\xF0\x9F\x98\x80\t0.33333333333333\tnil\ttrue\n");
  // Each unpaired surrogate becomes U+FFFD, three bytes, and the unit after it is kept.
  EXPECT_EQ(printed("print(L\"\\xD800x\", L\"\\xDC00\")"), "\xEF\xBF\xBDx\t\xEF\xBF\xBD\n");
  EXPECT_EQ(printed("print()"), "\n");
}

TEST_F(LuaLibs, PrintUsesTheGlobalTowstringForWideValues) {
  openAll();
  EXPECT_EQ(printed("towstring = function() return L\"swapped\" end print(L\"x\")"), "swapped\n");
}

TEST_F(LuaLibs, PrintTakesNumbersFromTostringAndWritesNothingOfAFailingArgument) {
  openAll();
  // A number returned by the replaced tostring is accepted and written as its text, once per
  // argument.
  EXPECT_EQ(printed("local real = tostring tostring = function(v) return 7 end print('a', 'b') tostring = real"), "7\t7\n");
  // The first argument is written before the second fails, so "1" appears with no tab after it,
  // followed by the pcall's own result line.
  EXPECT_EQ(printed("local real = tostring tostring = function(v) if v == 2 then return {} end return real(v) end "
                    "local ok, e = pcall(print, 1, 2) tostring = real print(ok, e)"),
            "1false\t`tostring' must return a string to `print'\n");
  // With the raw global cleared, print still finds tostring through _G's __index.
  EXPECT_EQ(printed("setmetatable(_G, {__index = function(_, k) if k == 'tostring' then return "
                    "function() return 'via index' end end end}) tostring = nil print(1)"),
            "via index\n");
}

// Writer that appends each piece to the std::string passed as data.
int appendChunk(lua_State*, const void* p, size_t size, void* data) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(p), size);
  return 0;
}

TEST_F(LuaLibs, HostDumpMatchesStringDumpAndReloads) {
  openAll();
  const std::string source = "local w = L\"hello\" return w";
  ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=dumped"), 0);
  std::string chunk;
  EXPECT_EQ(lua_dump(L, appendChunk, &chunk), 1);
  ASSERT_GE(chunk.size(), 22u);
  EXPECT_EQ(chunk.substr(0, 4), "\033Lua");
  lua_pushstring(L, "string");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "dump");
  lua_rawget(L, -2);
  // Stack here is the loaded function, the string table, and dump; the copy of index 1 becomes
  // dump's argument.
  lua_pushvalue(L, 1);
  ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
  EXPECT_EQ(std::string(lua_tostring(L, -1), lua_strlen(L, -1)), chunk);
  lua_settop(L, 0);
  ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=reloaded"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  const lua_WChar* units = lua_towstring(L, -1);
  // lua_strlen is taken here as the count of 16-bit units, five for "hello".
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(units), lua_strlen(L, -1)), u"hello");
}

// Host writers written to the published interface return 1 (or anything else): the result is not
// a stop signal, every piece still arrives.
struct WriterWithResult {
  std::string chunk;
  int result;
};

int appendChunkReturning(lua_State*, const void* p, size_t size, void* data) {
  auto* writer = static_cast<WriterWithResult*>(data);
  writer->chunk.append(static_cast<const char*>(p), size);
  return writer->result;
}

TEST_F(LuaLibs, DumpIgnoresTheWritersResult) {
  const std::string source = "local t = {1, L\"two\", \"three\"} return t[2], t[3]";
  ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=dumped"), 0);
  std::string expected;
  ASSERT_EQ(lua_dump(L, appendChunk, &expected), 1);
  // A writer returning 1, -1 or 5 still gets a dump identical to the one from the writer returning
  // 0.
  for (int result : {1, -1, 5}) {
    WriterWithResult writer{{}, result};
    EXPECT_EQ(lua_dump(L, appendChunkReturning, &writer), 1);
    EXPECT_EQ(writer.chunk, expected) << "writer returning " << result;
  }
  WriterWithResult writer{{}, 1};
  ASSERT_EQ(lua_dump(L, appendChunkReturning, &writer), 1);
  lua_settop(L, 0);
  ASSERT_EQ(luaL_loadbuffer(L, writer.chunk.data(), writer.chunk.size(), "=reloaded"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0);
  EXPECT_EQ(lua_type(L, 1), LUA_TWSTRING);
  EXPECT_STREQ(lua_tostring(L, 2), "three");
}

int hugeUserdata(lua_State* L) {
  // The request is one byte under 4 GiB; the refusal surfaces through pcall as LUA_ERRRUN, not
  // LUA_ERRMEM.
  lua_newuserdata(L, 0xFFFFFFFFu);
  return 1;
}

TEST_F(LuaLibs, BlocksOfFourGigabytesAreRefusedBeforeTheAllocatorSeesThem) {
  lua_pushcfunction(L, hugeUserdata);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_ERRRUN);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("memory allocation error: block too big"), std::string::npos);
}

// The loader's code checker must accept whatever the compiler produces: every test script, dumped
// and loaded back.
TEST_F(LuaLibs, EveryCompiledScriptPassesTheCodeChecker) {
  int scripts = 0;
  // PROJECT_SOURCE_DIR is a string macro joined to the literal at compile time; files without the
  // .lua extension are skipped.
  for (const auto& entry : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/tests/lua")) {
    if (entry.path().extension() != ".lua") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=script"), 0) << entry.path();
    std::string chunk;
    ASSERT_EQ(lua_dump(L, appendChunk, &chunk), 1);
    // The chunk's load status is what the checker decides; on failure its message sits on top for
    // the report.
    EXPECT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=chunk"), 0)
        << entry.path() << ": " << lua_tostring(L, -1);
    lua_settop(L, 0);
    ++scripts;
  }
  // Keeps an empty or missing-script directory from passing without checking anything.
  EXPECT_GT(scripts, 0);
}

}  // namespace

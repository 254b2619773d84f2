// The interpreter where it meets the framework: chunks loaded through the framework's file names
// (pack files included), and an unprotected error ending the process through the debug log.
#include <gtest/gtest.h>

#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/core/PackBuilder.h"

namespace {

// Loads and runs a file, giving its first result as text or the error message.
std::string runFile(lua_State *L, const char *name) {
  int status = luaL_loadfile(L, name);
  if (status == 0) status = lua_pcall(L, 0, 1, 0);
  const char *text = lua_tostring(L, -1);
  std::string out = text ? text : "(no text)";
  lua_pop(L, 1);
  return status == 0 ? out : "error " + std::to_string(status) + ": " + out;
}

TEST(LuaHostFiles, LoadfileReadsEntriesOfPackFiles) {
  ScratchFileSystem files;
  std::string wide = "\xFF\xFE";
  for (char c : std::string("return 'wide'")) {
    wide += c;
    wide += '\0';
  }
  files.Write("run/assets/scripts.ngp",
              BuildPack({{"scripts/start.lua", "return 'from the pack'"}, {"scripts/wide.lua", wide}}));
  BuildNameIndex();
  lua_State *L = lua_open();
  EXPECT_EQ(runFile(L, "scripts/start.lua"), "from the pack");
  EXPECT_EQ(runFile(L, "Scripts/Wide.lua"), "wide");
  EXPECT_EQ(runFile(L, "scripts/missing.lua"),
            "error 2: cannot read scripts/missing.lua: No such file or directory");
  lua_close(L);
}

TEST(LuaHostFiles, LoadfileReportsAFailedReadAsAFileError) {
  ScratchFileSystem files;
  files.Write("run/scripts/ok.lua", "return 'read'");
  lua_State *L = lua_open();
  lua_pushliteral(L, "below the load");
  // A folder opens as a disk stream whose reads fail; without the check it loads as an empty chunk.
  EXPECT_EQ(runFile(L, "::scripts"), "error 2: cannot read ::scripts: Is a directory");
  EXPECT_EQ(runFile(L, "::scripts/ok.lua"), "read");
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_STREQ(lua_tostring(L, 1), "below the load");
  lua_close(L);
}

int announcePanic(lua_State *) {
  fprintf(stderr, "panic function ran\n");
  return 0;
}

TEST(LuaHostFiles, UnprotectedErrorRunsThePanicFunctionLogsAndExitsWithOne) {
  ScratchFileSystem files;
  EXPECT_EXIT(
      {
        lua_State *L = lua_open();
        lua_atpanic(L, announcePanic);
        lua_pushstring(L, "nobody catches this");
        lua_error(L);
      },
      ::testing::ExitedWithCode(1), "panic function ran");
  EXPECT_NE(files.Log().find("PANIC: unprotected error in call to Lua API (nobody catches this)"), std::string::npos)
      << files.Log();
}

}  // namespace

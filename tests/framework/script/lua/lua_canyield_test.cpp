// lua_canyield: whether a host function may yield where it is called.
#include <gtest/gtest.h>

#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

std::string gAnswers;

// "ask"(): notes whether it could yield, and yields when it can.
int Ask(lua_State *L) {
  const int can = lua_canyield(L);
  gAnswers += gAnswers.empty() ? "" : ",";
  gAnswers += can ? "yes" : "no";
  return can ? lua_yield(L, 0) : 0;
}

class LuaCanYield : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    luaopen_base(L);
    lua_settop(L, 0);
    lua_register(L, "ask", Ask);
    ASSERT_EQ(luaL_loadbuffer(L, kSetup, sizeof kSetup - 1, "=setup"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    gAnswers.clear();
  }
  void TearDown() override { lua_close(L); }

  // Runs the function of that name in a new thread, resuming it until it ends; the answers
  // "ask" gave, joined by ",".
  std::string InThread(const char *function) {
    lua_State *thread = lua_newthread(L);
    lua_pushstring(thread, function);
    lua_rawget(thread, LUA_GLOBALSINDEX);
    int resumes = 0;
    while (lua_resume(thread, 0) == 0 && lua_isyielded(thread) && ++resumes < 10) lua_settop(thread, 0);
    lua_pop(L, 1);
    return Answers();
  }
  std::string Answers() {
    std::string out;
    out.swap(gAnswers);
    return out;
  }

  static constexpr char kSetup[] =
      "function direct() ask() ask() end "
      "function nested() direct() end "
      "function guarded() pcall(ask) ask() end "
      "function meta() local t = setmetatable({}, {__index = function() ask() end}) local x = t.y ask() end "
      "function top() ask() end";
  lua_State *L = nullptr;
};

TEST_F(LuaCanYield, OnlyACoroutineWithNothingOfTheHostBetweenMayYield) {
  struct Case {
    const char *function;
    const char *answers;
  };
  const Case cases[] = {
      {"direct", "yes,yes"},
      {"nested", "yes,yes"},
      {"guarded", "no,yes"},
      {"meta", "no,yes"},
  };
  for (const Case &c : cases) EXPECT_EQ(InThread(c.function), c.answers) << c.function;
  // Not in a coroutine at all: called through the host's own protected call.
  lua_pushstring(L, "top");
  lua_rawget(L, LUA_GLOBALSINDEX);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  EXPECT_EQ(Answers(), "no");
  // A thread that is not running at all.
  lua_State *thread = lua_newthread(L);
  EXPECT_EQ(lua_canyield(thread), 0);
  lua_pop(L, 1);
}

}  // namespace

// The memory front end as the allocator sees it: six arguments, the fifth always 0, and the
// thread's buffer-growth flag set exactly while a text buffer grows, restored even when growing
// fails. The allocator is swapped inside the global state, as the runtime installs its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

struct RecordingAllocator {
  lua_Alloc inner = nullptr;
  void *innerUd = nullptr;
  int reservedNonZero = 0;
  int growingCalls = 0;
  int growingFrees = 0;
  bool refuseGrowing = false;
};

void *recordingAlloc(void *ud, void *block, size_t oldsize, size_t newsize, int reserved, int growing) {
  auto *r = static_cast<RecordingAllocator *>(ud);
  if (reserved != 0) ++r->reservedNonZero;
  if (growing && newsize > 0) {
    ++r->growingCalls;
    if (r->refuseGrowing) return nullptr;
  }
  if (growing && newsize == 0) ++r->growingFrees;
  return r->inner(r->innerUd, block, oldsize, newsize, reserved, growing);
}

class LuaMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    lua_settop(L, 0);
    recorder.inner = G(L)->frealloc;
    recorder.innerUd = G(L)->ud;
    G(L)->frealloc = recordingAlloc;
    G(L)->ud = &recorder;
  }
  void TearDown() override { lua_close(L); }

  int run(const char *source) {
    int status = luaL_loadbuffer(L, source, std::char_traits<char>::length(source), "=memory");
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    return status;
  }

  RecordingAllocator recorder;
  lua_State *L = nullptr;
};

TEST_F(LuaMemory, BufferGrowthIsFlaggedOnlyWhileTheBufferGrows) {
  ASSERT_EQ(run("local s = string.rep('x', 5000) local t = s .. s .. '!' assert(string.len(t) == 10001)"), 0)
      << lua_tostring(L, -1);
  EXPECT_GT(recorder.growingCalls, 0) << "the concatenation buffer grew under the flag";
  EXPECT_EQ(recorder.growingFrees, 0) << "frees of ordinary objects are not flagged";
  EXPECT_EQ(recorder.reservedNonZero, 0);
  EXPECT_EQ(L->growing, 0);
}

TEST_F(LuaMemory, RefusedGrowthRaisesTheMemoryErrorAndRestoresTheFlag) {
  recorder.refuseGrowing = true;
  EXPECT_EQ(run("local s = string.rep('y', 9000) return s .. s"), LUA_ERRMEM);
  EXPECT_GT(recorder.growingCalls, 0);
  EXPECT_EQ(L->growing, 0) << "the flag is restored when growing fails";
  lua_settop(L, 0);
  recorder.refuseGrowing = false;
  EXPECT_EQ(run("local s = string.rep('y', 9000) assert(string.len(s .. s) == 18000)"), 0) << lua_tostring(L, -1);
}

// The string table's slots are counted too; growing it is not part of the string.
lu_mem countWithoutStringSlots(lua_State *L) {
  return G(L)->nblocks - static_cast<lu_mem>(G(L)->strt.size) * sizeof(GCObject *);
}

TEST_F(LuaMemory, WideStringsCountSixteenBytesOfHeaderAndTwoPerUnitWithTheEnd) {
  lua_setgcthreshold(L, 0);        // a full collection first
  lua_setgcthreshold(L, 1 << 20);  // then none while counting
  const lu_mem start = countWithoutStringSlots(L);
  for (size_t length : {0u, 1u, 7u, 300u}) {
    SCOPED_TRACE(length);
    const std::vector<lua_WChar> units(length, 0x263A);
    const lu_mem before = countWithoutStringSlots(L);
    lua_pushlwstring(L, units.data(), length);
    EXPECT_EQ(countWithoutStringSlots(L) - before, 16 + 2 * (length + 1));
    lua_pushlwstring(L, units.data(), length);
    EXPECT_EQ(countWithoutStringSlots(L) - before, 16 + 2 * (length + 1)) << "the same text is not counted twice";
  }
  lua_settop(L, 0);
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(countWithoutStringSlots(L), start) << "freeing gives back exactly what was counted";
}

}  // namespace

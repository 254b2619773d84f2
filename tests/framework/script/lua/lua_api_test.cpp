// The host interface's own edge cases: pushes without lua_checkstack, boxed pointers, userdata
// lengths, per-type event tables, UTF-16 source, reference indices, errors and coroutines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

// Each test gets a new state with only the base library opened, and the state is closed after the
// test.
class LuaApi : public ::testing::Test {
 protected:
  void SetUp() override {
    L = lua_open();
    luaopen_base(L);
    // Clears anything the library opening left on the stack, so each test starts at height 0.
    lua_settop(L, 0);
  }
  void TearDown() override { lua_close(L); }

  int load(const std::string &source, const char *name = "=test") {
    // Loads source as one buffer under the chunk name "=test", which is why messages begin with
    // "test:1:".
    return luaL_loadbuffer(L, source.data(), source.size(), name);
  }

  // Runs source and returns its first result as text (or the error message).
  std::string run(const std::string &source) {
    int status = load(source);
    // Only a chunk that loaded is run, with one result kept. On failure the message is on top
    // instead.
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    const char *s = lua_tostring(L, -1);
    // When the top value has no text form, its type name stands in: a nil result reads as "nil".
    std::string out = s ? s : lua_typename(L, lua_type(L, -1));
    lua_pop(L, 1);
    // Pops the value, so each run leaves the stack as it found it.
    return status == 0 ? out : "error: " + out;
  }

  lua_State *L = nullptr;
};

TEST_F(LuaApi, RunsAChunkThroughTheWholePipeline) { EXPECT_EQ(run("return 1 + 2"), "3"); }

int pushForty(lua_State *L) {
  // Pushes forty values with no lua_checkstack beforehand, which must still keep every one.
  for (int i = 0; i < 40; i++) lua_pushnumber(L, i);
  return 40;
}

TEST_F(LuaApi, FortyPushesKeepEveryValue) {
  lua_register(L, "forty", pushForty);
  ASSERT_EQ(load("local a = {forty()} local s = 0 for i = 1, 40 do s = s + a[i] end return s"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  // The script sums 0 through 39, which is 39 × 40 / 2 = 780, so a lost or overwritten value would
  // show.
  EXPECT_EQ(lua_tonumber(L, -1), 780);
}

TEST_F(LuaApi, BoxedPointerReadsBackAsThePointer) {
  int target = 0;
  // The pointer is stored in a full userdata, yet lua_touserdata returns the pointer itself and
  // not the block's address.
  lua_pushboxedpointer(L, &target);
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  EXPECT_EQ(lua_touserdata(L, -1), &target);
}

TEST_F(LuaApi, UserdataGivesItsDataBlockAndEvenLength) {
  void *block = lua_newuserdata(L, 4);
  EXPECT_EQ(lua_touserdata(L, -1), block);
  void *odd = lua_newuserdata(L, 5);
  // The test writes six bytes into a block of five, relying on lengths being rounded up to an even
  // size.
  memset(odd, 0xAB, 6);  // rounded up to an even length: six bytes are ours
  EXPECT_EQ(lua_touserdata(L, -1), odd);
}

TEST_F(LuaApi, LightUserdataAndOtherValues) {
  int x;
  lua_pushlightuserdata(L, &x);
  EXPECT_EQ(lua_touserdata(L, -1), &x);
  lua_pushnumber(L, 1);
  EXPECT_EQ(lua_touserdata(L, -1), nullptr);
}

TEST_F(LuaApi, NewTableHasTheTableTypeEventTable) {
  lua_newtable(L);
  ASSERT_EQ(lua_getmetatable(L, -1), 1);
  lua_gettypemetatable(L, LUA_TTABLE);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 2);
  lua_pushnil(L);
  // Setting nil does not remove the metatable; it then reads as a default one that differs from
  // the table type's event table.
  lua_setmetatable(L, -2);
  ASSERT_EQ(lua_getmetatable(L, -1), 1);  // the default metatable now
  lua_gettypemetatable(L, LUA_TTABLE);
  EXPECT_FALSE(lua_rawequal(L, -1, -2));
}

TEST_F(LuaApi, NumbersHaveTheirTypeEventTable) {
  lua_pushnumber(L, 3);
  ASSERT_EQ(lua_getmetatable(L, -1), 1);
  lua_gettypemetatable(L, LUA_TNUMBER);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  // nil has no event table, so lua_getmetatable returns 0.
  lua_pushnil(L);
  EXPECT_EQ(lua_getmetatable(L, -1), 0);
}

// A userdata without an __index handler reads its fields from its metatable itself; a new one's
// metatable is the userdata type's event table. Writing has no such fall-back.
TEST_F(LuaApi, UserdataFieldsAreReadFromItsMetatable) {
  // Sets a field in the shared userdata event table, which every new userdata uses as its
  // metatable.
  lua_gettypemetatable(L, LUA_TUSERDATA);
  lua_pushstring(L, "kind");
  lua_pushstring(L, "any userdata");
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_newuserdata(L, 4);
  lua_setglobal(L, "plain");
  lua_newuserdata(L, 4);
  lua_newtable(L);
  lua_pushstring(L, "name");
  lua_pushstring(L, "own");
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  lua_setglobal(L, "named");
  const struct {
    const char *source;
    const char *result;
  } cases[] = {
      {"return plain.kind", "any userdata"},
      {"return named.name", "own"},
      {"return named.kind", "nil"},
      {"return plain.missing", "nil"},
      {"plain.x = 1", "error: test:1: attempt to index global `plain' (a userdata value)"},
  };
  for (const auto &c : cases) EXPECT_EQ(run(c.source), c.result) << c.source;
}

TEST_F(LuaApi, SetTypeMetatableAcceptsOnlyTables) {
  lua_gettypemetatable(L, LUA_TBOOLEAN);
  // A number is refused as an event table, so the boolean one stays the table read just before.
  lua_pushnumber(L, 5);
  lua_settypemetatable(L, LUA_TBOOLEAN);
  lua_gettypemetatable(L, LUA_TBOOLEAN);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_newtable(L);
  lua_pushstring(L, "flag");
  lua_pushstring(L, "yes");
  lua_rawset(L, -3);
  lua_settypemetatable(L, LUA_TBOOLEAN);
  // A full collection runs here. The test then reads a field of true through the new event table,
  // so that table must still be alive.
  lua_setgcthreshold(L, 0);  // the event tables are roots: nothing else holds this one
  EXPECT_EQ(run("return (true).flag"), "yes");
}

TEST_F(LuaApi, WideStringsAreStringsForIsstringAndStrlen) {
  const lua_WChar units[] = {'h', 0x263A, 'i', 0};
  lua_pushwstring(L, units);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_TRUE(lua_isstring(L, -1));
  // The length counts units (three), not bytes.
  EXPECT_EQ(lua_strlen(L, -1), 3u);
  const lua_WChar *back = lua_towstring(L, -1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back[1], 0x263A);
  EXPECT_EQ(back[3], 0);
  lua_pushvalue(L, -1);
  // Reading as text copies the value first, since conversion may replace it. 0x263A's low byte is
  // 0x3A, the colon, so "h☺i" reads "h:i".
  EXPECT_STREQ(lua_tostring(L, -1), "h:i");  // the text tostring shows: the low byte of each unit
  lua_pop(L, 1);
  lua_pushlwstring(L, units, 3);
  // The same three units pushed with an explicit length make the same interned string, so the two
  // compare raw equal.
  EXPECT_TRUE(lua_rawequal(L, -1, -2));  // interned
  lua_pushwstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(LuaApi, TowstringConvertsNumbersInPlace) {
  lua_pushnumber(L, 12.5);
  const lua_WChar *w = lua_towstring(L, -1);
  ASSERT_NE(w, nullptr);
  // The number is replaced on the stack by its wide text, so its type is a wide string afterwards.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(w)), u"12.5");
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  lua_pushstring(L, "narrow");
  // A narrow string does not convert, and neither does an index past the top.
  EXPECT_EQ(lua_towstring(L, -1), nullptr);
  EXPECT_EQ(lua_towstring(L, 99), nullptr);
}

TEST_F(LuaApi, Utf16SourceWithMarkLoadsAsWideSource) {
  std::string narrow = "return 40 + 2";
  std::string wide = "\xFF\xFE";
  for (char c : narrow) {
    wide += c;
    wide += '\0';
  }
  // The FF FE mark makes the loader read the rest as 16-bit units, so the chunk loads and returns
  // 42.
  EXPECT_EQ(run(wide), "42");
  // Without the mark, the zero byte after each character is read as narrow source and rejected.
  EXPECT_EQ(run(wide.substr(2)), "error: test:1: invalid control char near `char(0)'");
  std::string bigEndian = "\xFE\xFF" + wide.substr(2);
  // FE FF is not taken as a mark, so the text fails to load.
  EXPECT_EQ(run(bigEndian).rfind("error: ", 0), 0u);
}

// Serves a text in pieces of a fixed size from one scratch area that each call overwrites, as a
// reader over a file does.
struct PieceReader {
  std::string text;
  size_t pieceSize;
  size_t offset = 0;
  char scratch[8] = {};
};

const char *readPiece(lua_State *, void *data, size_t *size) {
  auto *reader = static_cast<PieceReader *>(data);
  *size = std::min(reader->pieceSize, reader->text.size() - reader->offset);
  // A null result with size 0 tells lua_load that the text is over.
  if (*size == 0) return nullptr;
  // Every piece overwrites the same scratch area, so the loader must keep what it needs of one
  // piece before asking for the next. Pieces of up to three bytes fit in its eight.
  memcpy(reader->scratch, reader->text.data() + reader->offset, *size);
  reader->offset += *size;
  return reader->scratch;
}

// The status of a load and of running what it loaded, with the message or first result.
std::string loadOutcome(lua_State *L, int status) {
  if (status == 0) status = lua_pcall(L, 0, 1, 0);
  const char *s = lua_tostring(L, -1);
  // The outcome is the status, a colon, and the message or first result, with "-" when the top
  // value is not text.
  std::string out = std::to_string(status) + ":" + (s ? s : "-");
  // Empties the stack so the next outcome starts from height 0.
  lua_settop(L, 0);
  return out;
}

TEST_F(LuaApi, ByteOrderMarkIsFoundWhateverThePieceSizes) {
  auto outcome = [this](int status) { return loadOutcome(L, status); };
  std::string narrow = "return 40 + 2";
  std::string units;
  for (char c : narrow) {
    units += c;
    units += '\0';
  }
  const std::string sources[] = {
      "\xFF\xFE" + units,  // wide source
      narrow,
      "\xFE\xFF" + units,  // the other byte order is no mark
      "\xFF" + narrow,      // a lone FF byte is source text, and kept
      "\xFF",
      "\xFF\xFE",
  };
  for (const std::string &source : sources) {
    // The same text handed over in one piece is the reference.
    const std::string expected = outcome(load(source));
    for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{3}}) {
      PieceReader reader{source, pieceSize};
      EXPECT_EQ(outcome(lua_load(L, readPiece, &reader, "=test")), expected) << "pieces of " << pieceSize;
    }
  }
  // Pieces of a single byte split the mark itself, yet the chunk still runs and returns 42.
  PieceReader reader{"\xFF\xFE" + units, 1};
  ASSERT_EQ(lua_load(L, readPiece, &reader, "=test"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
}

TEST_F(LuaApi, RegistryReferenceIndexReadsRaw) {
  lua_pushstring(L, "kept");
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  ASSERT_GT(ref, 0);
  // lua_refindex turns a reference into an index that reads the registry slot directly, usable
  // wherever a stack index is taken.
  EXPECT_STREQ(lua_tostring(L, lua_refindex(ref)), "kept");
  lua_pushvalue(L, lua_refindex(ref));
  EXPECT_STREQ(lua_tostring(L, -1), "kept");
  // A slot that holds nothing reads as nil.
  EXPECT_EQ(lua_type(L, lua_refindex(ref + 100)), LUA_TNIL);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

// A number read through a reference index converts for the reader only: the registry keeps it.
TEST_F(LuaApi, ReferenceIndexConvertsNumbersWithoutWritingTheRegistry) {
  lua_pushnumber(L, 42);
  lua_rawseti(L, LUA_REGISTRYINDEX, 7);
  const int index = lua_refindex(7);
  // Text conversion through the index works on a copy, so the registry still holds a number, as
  // the lua_rawgeti check below confirms.
  EXPECT_STREQ(lua_tostring(L, index), "42");
  EXPECT_EQ(lua_strlen(L, index), 2u);
  const lua_WChar *units = lua_towstring(L, index);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(units)), u"42");
  EXPECT_EQ(lua_type(L, index), LUA_TNUMBER);
  lua_rawgeti(L, LUA_REGISTRYINDEX, 7);
  EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
  lua_pop(L, 1);
  // The text stays readable through a full collection.
  const char *text = lua_tostring(L, index);
  // A full collection runs while the pointer from lua_tostring is still in use, and the text must
  // survive it.
  lua_setgcthreshold(L, 0);
  EXPECT_STREQ(text, "42");
  // A wide string there reads as its narrow text, and stays wide.
  const lua_WChar wide[] = {'w', 'i', 0x263A, 0};
  lua_pushwstring(L, wide);
  lua_rawseti(L, LUA_REGISTRYINDEX, 8);
  // Narrow text of a wide string keeps each unit's low byte, so 0x263A becomes the colon in "wi:".
  EXPECT_STREQ(lua_tostring(L, lua_refindex(8)), "wi:");
  EXPECT_EQ(lua_type(L, lua_refindex(8)), LUA_TWSTRING);
  // Other values convert to nothing.
  lua_pushboolean(L, 1);
  lua_rawseti(L, LUA_REGISTRYINDEX, 9);
  EXPECT_EQ(lua_tostring(L, lua_refindex(9)), nullptr);
  EXPECT_EQ(lua_strlen(L, lua_refindex(9)), 0u);
  EXPECT_EQ(lua_towstring(L, lua_refindex(9)), nullptr);
  // Slot 10 was never set, so it reads as nothing.
  EXPECT_EQ(lua_tostring(L, lua_refindex(10)), nullptr);
}

TEST_F(LuaApi, ErrorCodesOfLoadAndCall) {
  // A syntax error leaves its message on the stack, which is popped here.
  EXPECT_EQ(load("x = = 1"), LUA_ERRSYNTAX);
  lua_pop(L, 1);
  ASSERT_EQ(load("error('boom')"), 0);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "test:1: boom");
  lua_pop(L, 1);
  // A missing file gives LUA_ERRFILE and a message with the name and the system's reason.
  EXPECT_EQ(luaL_loadfile(L, "/nonexistent/script.lua"), LUA_ERRFILE);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), "cannot read /nonexistent/script.lua: No such file or directory");
}

TEST_F(LuaApi, LoadfileReadsThroughFrameworkNames) {
  const char *narrowName = "lua_api_test_narrow.lua";
  const char *wideName = "lua_api_test_wide.lua";
  {
    std::ofstream(narrowName, std::ios::binary) << "return 6 * 7";
    std::string wide = "\xFF\xFE";
    for (char c : std::string("return 'w'")) {
      wide += c;
      wide += '\0';
    }
    std::ofstream(wideName, std::ios::binary) << wide;
  }
  // A name beginning with "::" is read relative to the working directory where the files were just
  // written. The UTF-16 file with its mark loads like the narrow one.
  ASSERT_EQ(luaL_loadfile(L, "::lua_api_test_narrow.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  ASSERT_EQ(luaL_loadfile(L, "::lua_api_test_wide.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "w");
  std::remove(narrowName);
  std::remove(wideName);
  EXPECT_EQ(luaL_loadfile(L, "::lua_api_test_missing.lua"), LUA_ERRFILE);
  EXPECT_STREQ(lua_tostring(L, -1), "cannot read ::lua_api_test_missing.lua: No such file or directory");
}

// Raising an error from the hook aborts whatever the script is doing.
void stopRunaway(lua_State *L, lua_Debug *) {
  lua_pushstring(L, "instruction budget spent");
  lua_error(L);
}

TEST_F(LuaApi, CountHookCanStopARunawayScript) {
  // The hook runs every 1000 instructions, so the endless loop ends with the hook's message.
  lua_sethook(L, stopRunaway, LUA_MASKCOUNT, 1000);
  EXPECT_EQ(run("while true do end"), "error: instruction budget spent");
  // Once the hook is cleared, the same state runs further chunks normally.
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(run("return 'still usable'"), "still usable");
}

// A thread runs under the hook of the thread that made it, so a host's hook also sees the
// coroutines its scripts make.
TEST_F(LuaApi, NewThreadsInheritTheirCreatorsHook) {
  lua_sethook(L, stopRunaway, LUA_MASKCOUNT, 1000);
  // The coroutine made inside the script also runs under the hook: resume returns false and the
  // hook's message.
  EXPECT_EQ(run("local ok, message = coroutine.resume(coroutine.create(function() while true do end end)) "
                "return message"),
            "instruction budget spent");
  lua_State *thread = lua_newthread(L);
  // A thread made from the host also takes its creator's hook, mask and count.
  EXPECT_EQ(lua_gethook(thread), &stopRunaway);
  EXPECT_EQ(lua_gethookmask(thread), LUA_MASKCOUNT);
  EXPECT_EQ(lua_gethookcount(thread), 1000);
  lua_pop(L, 1);
  lua_sethook(L, nullptr, 0, 0);
}

std::vector<int> hookLines;
void recordLine(lua_State *L, lua_Debug *ar) {
  // Fills in the "S" and "l" fields, so currentline holds the line being entered.
  lua_getinfo(L, "Sl", ar);
  hookLines.push_back(ar->currentline);
}

TEST_F(LuaApi, LineHookSeesEachNewLine) {
  hookLines.clear();
  lua_sethook(L, recordLine, LUA_MASKLINE, 0);
  EXPECT_EQ(run("local a = 1\nlocal b = 2\nreturn a + b"), "3");
  lua_sethook(L, nullptr, 0, 0);
  // One call per new line: each of the three lines is reported once, in order.
  EXPECT_EQ(hookLines, (std::vector<int>{1, 2, 3}));
}

int hookCalls = 0;
void countCall(lua_State *, lua_Debug *) { ++hookCalls; }

// Branches and loops: the line hook sees each line as control reaches it (a loop's jump back to
// the same line included), and a count hook of 1 sees every instruction, the jumps after the
// tests among them.
TEST_F(LuaApi, HooksFollowBranchesAndLoops) {
  const std::string source =
      "local n = 0\n"
      "for i = 1, 3 do\n"
      "  if i == 2 then\n"
      "    n = n + 10\n"
      "  else\n"
      "    n = n + 1\n"
      "  end\n"
      "end\n"
      "while n < 15 and n ~= 0 do n = n + 1 end\n"
      "return n";
  hookLines.clear();
  lua_sethook(L, recordLine, LUA_MASKLINE, 0);
  EXPECT_EQ(run(source), "15");
  lua_sethook(L, nullptr, 0, 0);
  // n goes 1, then 11 on the i == 2 branch, then 12. The while line then repeats four times: three
  // bodies take n from 12 to 15, and a last test fails. The for line reports twice per pass, once
  // more at the end.
  EXPECT_EQ(hookLines, (std::vector<int>{1, 2, 2, 3, 6, 2, 2, 3, 4, 2, 2, 3, 6, 2, 9, 9, 9, 9, 10}));
  hookCalls = 0;
  lua_sethook(L, countCall, LUA_MASKCOUNT, 1);
  EXPECT_EQ(run(source), "15");
  lua_sethook(L, nullptr, 0, 0);
  // With a count of 1 the hook runs once per instruction, which gives 37 for this source.
  EXPECT_EQ(hookCalls, 37);
}

int hugeUserdata(lua_State *L) {
  // Asks for 5 << 30 bytes, five gibibytes, which is more than a 32-bit size can hold.
  lua_newuserdata(L, static_cast<size_t>(5) << 30);
  return 0;
}

TEST_F(LuaApi, BlocksBeyondThirtyTwoBitsAreRefused) {
  // The refused allocation is a run-time error with its own message, not a crash.
  EXPECT_EQ(lua_cpcall(L, hugeUserdata, nullptr), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "memory allocation error: block too big");
}

int failingHandler(lua_State *L) { return lua_error(L); }

TEST_F(LuaApi, ErrorInTheHandlerIsErrorCodeFive) {
  lua_pushcfunction(L, failingHandler);
  ASSERT_EQ(load("error('first')"), 0);
  // A handler that raises again gives LUA_ERRERR (5) and the fixed "error in error handling"
  // message.
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
  EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");
}

struct Guard {
  bool *destroyed;
  // The destructor records that the frame was unwound.
  ~Guard() { *destroyed = true; }
};

bool guardDestroyed = false;
int hostWithGuard(lua_State *L) {
  Guard g{&guardDestroyed};
  lua_pushstring(L, "from host");
  lua_error(L);
  return 0;
}

TEST_F(LuaApi, ErrorsUnwindThroughHostDestructors) {
  guardDestroyed = false;
  lua_pushcfunction(L, hostWithGuard);
  EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRRUN);
  // lua_error from a C++ function still runs the destructors of that function's locals.
  EXPECT_TRUE(guardDestroyed);
  EXPECT_STREQ(lua_tostring(L, -1), "from host");
}

// Yields every argument it was given back to the resumer.
int yieldTwice(lua_State *L) { return lua_yield(L, lua_gettop(L)); }

TEST_F(LuaApi, ResumeAndYieldThroughTheHost) {
  lua_register(L, "y", yieldTwice);
  lua_State *co = lua_newthread(L);
  // 31 is the exact length of the source text, with no terminator.
  ASSERT_EQ(luaL_loadbuffer(co, "local a = y(1, 2) return a * 10", 31, "=co"), 0);
  ASSERT_EQ(lua_resume(co, 0), 0);
  // The first resume stops at y(1, 2), and both yielded values wait on the thread's stack.
  ASSERT_EQ(lua_gettop(co), 2);
  EXPECT_EQ(lua_tonumber(co, 1), 1);
  EXPECT_EQ(lua_tonumber(co, 2), 2);
  lua_settop(co, 0);
  // The value pushed before resuming becomes y's result, so a is 7 and the chunk returns 70.
  lua_pushnumber(co, 7);
  ASSERT_EQ(lua_resume(co, 1), 0);
  EXPECT_EQ(lua_tonumber(co, -1), 70);
  lua_settop(co, 0);
  // A finished coroutine cannot be resumed again.
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot resume dead coroutine");
}

// The script host runs coroutines on the state itself and keeps using the state while one is
// suspended; after a failed coroutine a new one starts on the same state.
TEST_F(LuaApi, MainStateRunsCoroutinesBetweenOtherCalls) {
  lua_register(L, "y", yieldTwice);
  ASSERT_EQ(load("return function() local n = 0 while true do n = n + 1 y(n) if n == 3 then error('stop') end end end"), 0);
  // The chunk's result, the function, stays on the main state's stack. The next lua_resume starts
  // it on that same state.
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_FALSE(lua_isyielded(L));
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_TRUE(lua_isyielded(L));
  EXPECT_EQ(lua_tonumber(L, -1), 1);
  lua_pop(L, 1);
  // An ordinary protected call runs between resumes without disturbing the suspended coroutine.
  EXPECT_EQ(run("return 40 + 2"), "42");  // an ordinary call while the coroutine is suspended
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_pop(L, 1);
  ASSERT_EQ(lua_resume(L, 0), 0);
  lua_pop(L, 1);
  // On the fourth resume n reaches 3 and the coroutine raises "stop", which returns as a run-time
  // error.
  EXPECT_EQ(lua_resume(L, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "test:1: stop");
  lua_settop(L, 0);
  // After the failure and a cleared stack, a new function returned by a chunk starts again on the
  // same state.
  ASSERT_EQ(load("return function() y('again') return 'done' end"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "again");
  lua_pop(L, 1);
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "done");
  EXPECT_FALSE(lua_isyielded(L));
}

int handlerCalls = 0;
int countingHandler(lua_State *L) {
  ++handlerCalls;
  // Puts the prefix below the error message at index 1 and joins the two, so the handler returns
  // "handled: " plus the message.
  lua_pushstring(L, "handled: ");
  lua_insert(L, 1);
  lua_concat(L, 2);
  return 1;
}

int returnsSeven(lua_State *L) {
  lua_pushnumber(L, 7);
  return 1;
}

int raisesFromHost(lua_State *L) {
  lua_pushstring(L, "host failed");
  return lua_error(L);
}

// Protected calls made while a coroutine is suspended on the state: a host function that returns
// is not taken for one that yielded, and a call error reaches the handler once, whether the
// handler is a host or a script function.
TEST_F(LuaApi, ProtectedCallsWhileACoroutineIsSuspended) {
  lua_register(L, "y", yieldTwice);
  lua_register(L, "hostHandler", countingHandler);
  ASSERT_EQ(run("function scriptHandler(m) return 'script: ' .. m end  return 0"), "0");
  ASSERT_EQ(load("return function() local v = y('first') y(v) return 'end' end"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  ASSERT_EQ(lua_resume(L, 0), 0);
  ASSERT_TRUE(lua_isyielded(L));
  lua_pop(L, 1);

  struct Case {
    const char *what;
    void (*pushCallee)(lua_State *);
    const char *handler;  // global name, or nullptr for none
    int status;
    const char *result;
    int handlerCalls;
  };
  const Case cases[] = {
      {"nil, host handler", [](lua_State *S) { lua_pushnil(S); }, "hostHandler", LUA_ERRRUN,
       "handled: attempt to call a nil value", 1},
      {"number, script handler", [](lua_State *S) { lua_pushnumber(S, 3); }, "scriptHandler", LUA_ERRRUN,
       "script: attempt to call a number value", 0},
      {"nil, no handler", [](lua_State *S) { lua_pushnil(S); }, nullptr, LUA_ERRRUN, "attempt to call a nil value", 0},
      {"returning host function", [](lua_State *S) { lua_pushcfunction(S, returnsSeven); }, "hostHandler", 0, "7", 0},
      {"failing host function", [](lua_State *S) { lua_pushcfunction(S, raisesFromHost); }, "hostHandler",
       LUA_ERRRUN, "handled: host failed", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    handlerCalls = 0;
    // Measured after the first yield's value was popped, so each case is compared against the
    // suspended coroutine's stack.
    const int floor = lua_gettop(L);
    int handlerIndex = 0;
    if (c.handler != nullptr) {
      lua_getglobal(L, c.handler);
      handlerIndex = lua_gettop(L);
    }
    c.pushCallee(L);
    EXPECT_EQ(lua_pcall(L, 0, 1, handlerIndex), c.status);
    // One value is left, result or message, plus the handler when one was pushed.
    ASSERT_EQ(lua_gettop(L), floor + (c.handler != nullptr ? 2 : 1));
    const char *result = lua_tostring(L, -1);
    EXPECT_STREQ(result != nullptr ? result : "(not a string)", c.result);
    // Only the host handler counts calls: a case with the script handler expects 0 even though it
    // handles the error.
    EXPECT_EQ(handlerCalls, c.handlerCalls);
    lua_settop(L, floor);
    // None of the calls may end or step the suspended coroutine.
    EXPECT_TRUE(lua_isyielded(L));
  }

  // The coroutine goes on where it stopped.
  lua_pushstring(L, "second");
  // The string passed to this resume becomes v, which the coroutine yields straight back.
  ASSERT_EQ(lua_resume(L, 1), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "second");
  lua_pop(L, 1);
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "end");
  EXPECT_FALSE(lua_isyielded(L));
}

TEST_F(LuaApi, NewThreadSharesTheGlobals) {
  lua_pushnumber(L, 5);
  lua_setglobal(L, "shared");
  lua_State *co = lua_newthread(L);
  lua_getglobal(co, "shared");
  // The thread reads the global set on the main state.
  EXPECT_EQ(lua_tonumber(co, -1), 5);
}

int gcCount = 0;
int countGc(lua_State *) {
  gcCount++;
  return 0;
}

TEST_F(LuaApi, FinalisersRunOnCollectionAndClose) {
  gcCount = 0;
  lua_newuserdata(L, 8);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, countGc);
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  // Pops the only reference, so the next full collection must run __gc once.
  lua_pop(L, 1);
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(gcCount, 1);
  lua_newuserdata(L, 8);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, countGc);
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  // The second userdata is still on the stack. Closing runs its finaliser, and the test then
  // reopens L for TearDown to close.
  lua_close(L);
  L = lua_open();
  EXPECT_EQ(gcCount, 2);
}

TEST_F(LuaApi, WideBufferCollectsUnits) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  // 700 units force the buffer past a single fill, and the last one is outside the narrow range.
  std::vector<lua_WChar> units(700, 'x');
  units[699] = 0x263A;
  luaL_addwlstring(&b, units.data(), units.size());
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 700u);
  EXPECT_EQ(lua_towstring(L, -1)[699], 0x263A);
}

TEST_F(LuaApi, BufferValuesTakeTheBufferKind) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  lua_pushstring(L, "ab");
  luaL_addvalue(&b);
  lua_pushnumber(L, 7);
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  const lua_WChar expectWide[] = {'a', 'b', '7', 0};
  lua_pushwstring(L, expectWide);
  // In a wide buffer, the narrow string and the number are added as wide text, giving the same
  // interned string as {'a', 'b', '7'}.
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  luaL_buffinit(L, &b);
  const lua_WChar wide[] = {'x', 0x263A, 0};
  lua_pushwstring(L, wide);
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  // In a narrow buffer, the wide string is added as its units' low bytes: 'x' and 0x3A.
  EXPECT_EQ(std::string(lua_tostring(L, -1), lua_strlen(L, -1)), std::string("x\x3A"));
}

TEST_F(LuaApi, NarrowBufferJoinsLongText) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 0; i < 1000; i++) luaL_addstring(&b, "ab");
  luaL_pushresult(&b);
  EXPECT_EQ(lua_strlen(L, -1), 2000u);
}

TEST_F(LuaApi, CheckwstringNamesTheWideType) {
  lua_register(L, "needwide", [](lua_State *L) -> int {
    luaL_checkwstring(L, 1, nullptr);
    return 0;
  });
  // A narrow string is rejected, and the message names wstring as the wanted type.
  EXPECT_EQ(run("needwide('x')"), "error: test:1: bad argument #1 to `needwide' (wstring expected, got string)");
  // L'x' is not wide-string syntax: it reads as a call of the global L with 'x'. The L"x" form is
  // accepted.
  EXPECT_EQ(run("needwide(L'x')"), "error: test:1: attempt to call global `L' (a nil value)");
  EXPECT_EQ(run("needwide(L\"x\") return 'ok'"), "ok");
}

int upvalueCount(lua_State *L) {
  // Pushes every upvalue of the running C closure and returns how many there were.
  int n = lua_pushupvalues(L);
  lua_pushnumber(L, n);
  // Puts the count first, so the results are count, a, b.
  lua_insert(L, 1);
  // Returns the count and the n upvalues as the results.
  return n + 1;
}

TEST_F(LuaApi, PushupvaluesGivesTheClosureUpvalues) {
  lua_pushstring(L, "a");
  lua_pushstring(L, "b");
  lua_pushcclosure(L, upvalueCount, 2);
  lua_setglobal(L, "ups");
  EXPECT_EQ(run("local n, a, b = ups() return n .. a .. b"), "2ab");
}

int askForRoom(lua_State *L) {
  int size = static_cast<int>(lua_tonumber(L, 1));
  // Answers whether the stack can grow by size slots. The tests expect this to return false, not
  // raise, when the request is too large.
  lua_pushboolean(L, lua_checkstack(L, size));
  return 1;
}

// Deep in a recursion the stack is near its limit: a request that would pass the limit is
// answered no, a small one yes, and neither raises the overflow error.
TEST_F(LuaApi, CheckstackNearTheLimitAnswersInsteadOfRaising) {
  lua_register(L, "room", askForRoom);
  const char *deep =
      "local function deep(n, size)\n"
      "  local a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20,\n"
      "    a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34, a35, a36, a37, a38 = 1\n"
      "  if n == 0 then return tostring(room(size)) end\n"
      "  return (deep(n - 1, size))\n"
      "end\n";
  // After 2200 nested calls with 38 locals each, 20000 more slots would pass the limit, so the
  // answer is false. 100 fits, and at the top level 20000 fits.
  EXPECT_EQ(run(std::string(deep) + "return deep(2200, 20000)"), "false");
  EXPECT_EQ(run(std::string(deep) + "return deep(2200, 100)"), "true");
  EXPECT_EQ(run("return tostring(room(20000))"), "true");
}

std::string alerted;
int recordAlert(lua_State *L) {
  // Keeps the message given to _ALERT so the test can compare it.
  alerted = lua_tostring(L, 1);
  return 0;
}

// lua_dostring and lua_dobuffer hand a failure's message to the global _ALERT when it is a
// function, and otherwise write it and a newline to the standard error stream.
TEST_F(LuaApi, DoStringReportsErrorsThroughAlertOrStandardError) {
  alerted.clear();
  EXPECT_EQ(lua_dostring(L, "shared = 40 + 2"), 0);
  EXPECT_EQ(run("return shared"), "42");
  lua_register(L, "_ALERT", recordAlert);
  EXPECT_EQ(lua_dostring(L, "error('to the alert')"), LUA_ERRRUN);
  EXPECT_EQ(alerted, "[string \"error('to the alert')\"]:1: to the alert");
  EXPECT_EQ(lua_dobuffer(L, "x = = 1", 7, "=buffer"), LUA_ERRSYNTAX);
  EXPECT_EQ(alerted, "buffer:1: unexpected symbol near `='");
  lua_pushnil(L);
  lua_setglobal(L, "_ALERT");
  // Height before the failing call, to check that the written message is not left behind.
  int top = lua_gettop(L);
  ::testing::internal::CaptureStderr();
  // Level 0 keeps position information out of the message, so exactly "to stderr" and a newline is
  // written.
  EXPECT_EQ(lua_dostring(L, "error('to stderr', 0)"), LUA_ERRRUN);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\n");
  EXPECT_EQ(lua_gettop(L), top);  // the message does not stay behind
}

TEST_F(LuaApi, SettopAndStackManipulation) {
  // Growing the stack fills the new slots with nil.
  lua_settop(L, 3);
  EXPECT_EQ(lua_gettop(L), 3);
  EXPECT_TRUE(lua_isnil(L, 3));
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  // Moves the top value (2) below the 1, so the 1 is now on top.
  lua_insert(L, -2);
  EXPECT_EQ(lua_tonumber(L, -1), 1);
  lua_remove(L, 1);
  EXPECT_EQ(lua_gettop(L), 4);
  // Pops the top (1) into slot 1: the stack becomes 1, nil, 2.
  lua_replace(L, 1);
  EXPECT_EQ(lua_tonumber(L, 1), 1);
  // Indices above the top, below the bottom, and 0 all read as LUA_TNONE, and converting one to
  // text gives null.
  EXPECT_EQ(lua_type(L, 10), LUA_TNONE);
  EXPECT_EQ(lua_type(L, -10), LUA_TNONE);
  EXPECT_EQ(lua_type(L, 0), LUA_TNONE);
  EXPECT_EQ(lua_tostring(L, -10), nullptr);
}

}  // namespace

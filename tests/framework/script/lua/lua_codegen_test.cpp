// Compiled code as precompiled chunks carry it: opcode numbers, the operand layout of the
// instruction word, and the sizes a table constructor's hints put into OP_NEWTABLE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lua.h"

namespace {

class LuaCodegen : public ::testing::Test {
 protected:
  void SetUp() override { L = lua_open(); }
  void TearDown() override { lua_close(L); }

  // The instruction words of the main function of a chunk.
  std::vector<uint32_t> codeOf(const std::string &source) {
    EXPECT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=code"), 0) << source;
    const auto *cl = static_cast<const Closure *>(lua_topointer(L, -1));
    std::vector<uint32_t> code(cl->l.p->code, cl->l.p->code + cl->l.p->sizecode);
    lua_pop(L, 1);
    return code;
  }

  lua_State *L = nullptr;
};

// Words written out by hand from the layout: opcode in bits 0-5, C in 6-14, B in 15-23, A in
// 24-31, Bx in 6-23 with sBx = Bx - 131071, constants as RK operands from 250.
TEST_F(LuaCodegen, InstructionWordsHaveTheFixedNumbersAndLayout) {
  const struct {
    const char *source;
    uint32_t word;
    const char *what;
  } cases[] = {
      {"local a; a = -a", 21u, "UNM A=0 B=0"},
      {"local a, b = 1, 2; a = b + 1", 12u | (250u << 6) | (1u << 15), "ADD A=0 B=1 C=K0"},
      {"local a, b = 1, 2; a = b & 2", 16u | (251u << 6) | (1u << 15), "BAND A=0 B=1 C=K1"},
      {"local a, b = 1, 2; b = a | b", 17u | (1u << 6) | (1u << 24), "BOR A=1 B=0 C=1"},
      {"local a, b = 1, 2; a = b << a", 18u | (1u << 15), "SHL A=0 B=1 C=0"},
      {"local a, b = 1, 2; a = b >> 1", 19u | (250u << 6) | (1u << 15), "SHR A=0 B=1 C=K0"},
      {"local a, b = 1, 2; a = b ^ a", 20u | (1u << 15), "POW A=0 B=1 C=0"},
      {"local a, b = 1, 2; a = b / 2", 15u | (251u << 6) | (1u << 15), "DIV A=0 B=1 C=K1"},
      {"local a = 1 local function f() return a end", 38u | (1u << 24), "CLOSURE A=1 Bx=0"},
      {"while true do end", 24u | ((131071u - 1u) << 6), "JMP sBx=-1"},
      {"local a; a = not a", 22u, "NOT A=0 B=0"},
  };
  for (const auto &c : cases) {
    std::vector<uint32_t> code = codeOf(c.source);
    EXPECT_NE(std::find(code.begin(), code.end(), c.word), code.end()) << c.source << ": " << c.what;
  }
}

TEST_F(LuaCodegen, SizeHintsReachTheNewTableInstruction) {
  // C is floor(log2(hash count)) + 1; the array count becomes B and sizes the array part.
  const struct {
    const char *source;
    int c;
    int minArray;
  } cases[] = {
      {"return {}", 0, 0},
      {"return {&4}", 3, 0},
      {"return {&3}", 2, 0},
      {"return {&2.9}", 2, 0},
      {"return {&0 &10}", 0, 10},
      {"return {&0 &2 1, 2, 3, 4, 5}", 0, 5},
      {"return {&1 x = 1, y = 2, z = 3, w = 4, v = 5}", 3, 0},
      {"return {&8 &3 1, x = 2}", 4, 3},
  };
  for (const auto &c : cases) {
    std::vector<uint32_t> code = codeOf(c.source);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code[0] & 0x3F, 10u) << c.source;  // OP_NEWTABLE
    EXPECT_EQ(static_cast<int>((code[0] >> 6) & 0x1FF), c.c) << c.source;
    ASSERT_EQ(luaL_loadbuffer(L, c.source, std::string(c.source).size(), "=t"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    const auto *t = static_cast<const Table *>(lua_topointer(L, -1));
    EXPECT_GE(t->sizearray, c.minArray) << c.source;
    lua_pop(L, 1);
  }
}

}  // namespace

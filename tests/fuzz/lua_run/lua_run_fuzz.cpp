// Compiles arbitrary source and runs it with the standard libraries, under an instruction and
// memory budget enforced by a count hook, so the virtual machine, tables, closures, coroutines and
// the collector see whatever the parser accepts. Functions that reach files or print, or that
// allocate a huge block in one step, are removed; coroutines run under the same budget.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

int instructionsLeft = 0;

void budget(lua_State *L, lua_Debug *) {
  if (--instructionsLeft <= 0 || lua_getgccount(L) > 32 * 1024) {
    lua_pushstring(L, "budget spent");
    lua_error(L);
  }
}

// Coroutines inherit the hook of the thread that makes them, so they run under the budget too.
const char kSetup[] = "string.rep = nil";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0 && data[0] == 0x1B) return 0;
  lua_State *L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  for (const char *name : {"dofile", "loadfile", "require", "print"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  luaL_loadbuffer(L, kSetup, sizeof kSetup - 1, "=setup");
  lua_pcall(L, 0, 0, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char *>(data), size, "=fuzz") == 0) {
    instructionsLeft = 20000;
    lua_sethook(L, budget, LUA_MASKCOUNT, 1);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  return 0;
}

// Feeds arbitrary bytes to the lexer and parser as source text (narrow, or UTF-16 after FF FE).
// Compiled chunks are not run. Precompiled chunks belong to the chunk loader's own harness.
#include <cstddef>
#include <cstdint>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0 && data[0] == 0x1B) return 0;
  lua_State *L = lua_open();
  if (L == nullptr) return 0;
  luaL_loadbuffer(L, reinterpret_cast<const char *>(data), size, "=fuzz");
  lua_close(L);
  return 0;
}

// Precompiled chunks: the loader and the writer (implemented with the libraries).
#ifndef LUNDUMP_H
#define LUNDUMP_H

#include <cstdint>
#include <cstring>

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lzio.h"

// Loads a precompiled chunk from z; raises a syntax error on a bad chunk.
Proto *luaU_undump(lua_State *L, ZIO *z, Mbuffer *buff);
// Writes f as a precompiled chunk through w.
void luaU_dump(lua_State *L, const Proto *f, lua_Chunkwriter w, void *data);

// The chunk header's byte-order byte for this machine: 1 when it is little-endian, else 0.
inline int chunk_host_byte_order() {
  const uint16_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first;
}

#define LUA_SIGNATURE "\033Lua"
#define VERSION 0x50
#define VERSION0 0x50
#define TEST_NUMBER ((lua_Number)31415926.0)

#endif

// Precompiled chunks: the loader and the writer (implemented with the libraries).
#ifndef LUNDUMP_H
#define LUNDUMP_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lzio.h"

// Loads a precompiled chunk from z; raises a syntax error on a bad chunk.
Proto *luaU_undump(lua_State *L, ZIO *z, Mbuffer *buff);
// Writes f as a precompiled chunk through w.
void luaU_dump(lua_State *L, const Proto *f, lua_Chunkwriter w, void *data);

#define LUA_SIGNATURE "\033Lua"
#define VERSION 0x50
#define VERSION0 0x50
#define TEST_NUMBER ((lua_Number)31415926.0)

#endif

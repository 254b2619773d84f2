#include "framework/script/lua/lmem.h"

#include <cstdlib>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lstate.h"

#define MINSIZEARRAY 4

constexpr lu_mem kMaxBlockSize = 0xFFFFFFFDu;

void *luaM_growaux(lua_State *L, void *block, int *size, int size_elems, int limit, const char *errormsg) {
  int newsize;
  if (*size >= limit / 2) {
    if (*size >= limit - MINSIZEARRAY) luaG_runerror(L, errormsg);
    newsize = limit;
  } else {
    newsize = (*size) * 2;
    if (newsize < MINSIZEARRAY) newsize = MINSIZEARRAY;
  }
  void *newblock = luaM_realloc(L, block, cast(lu_mem, *size) * cast(lu_mem, size_elems),
                                cast(lu_mem, newsize) * cast(lu_mem, size_elems));
  *size = newsize;
  return newblock;
}

void *luaM_realloc(lua_State *L, void *block, lu_mem oldsize, lu_mem size) {
  global_State *g = G(L);
  if (size == 0) {
    if (block != nullptr) {
      g->frealloc(g->ud, block, oldsize, 0, 0, L->growing);
      g->nblocks -= oldsize;
    }
    return nullptr;
  }
  // Blocks are limited as on the 32-bit platform the scripts were written for: a request of 2^32 - 3
  // bytes or more is refused before the allocator sees it.
  if (size >= kMaxBlockSize) luaG_runerror(L, "memory allocation error: block too big");
  // Past the state's limit an allocation fails as if the system had run out.
  if (size > oldsize && g->nblocks - oldsize + size > g->memlimit) luaD_throw(L, LUA_ERRMEM);
  void *newblock = g->frealloc(g->ud, block, oldsize, size, 0, L->growing);
  if (newblock == nullptr) luaD_throw(L, LUA_ERRMEM);
  g->nblocks -= oldsize;
  g->nblocks += size;
  return newblock;
}

// Interned narrow and wide strings, sharing one string table.
#ifndef LSTRING_H
#define LSTRING_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lstate.h"

#define sizestring(l) (sizeof(LuaString) + (cast(lu_mem, l) + 1) * sizeof(char))
#define sizewstring(l) (sizeof(TWString) + (cast(lu_mem, l) + 1) * sizeof(lu_wchar))
#define sizeudata(l) (sizeof(Udata) + (l))
// What the collector counts for a wide string, whatever its block really takes here: a 16-byte
// header and two bytes for each unit and for the terminating one.
#define wstringcost(l) (16 + (cast(lu_mem, l) + 1) * sizeof(lu_wchar))

#define luaS_new(L, s) (luaS_newlstr(L, s, strlen(s)))
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))
#define luaS_fix(s) ((s)->marked |= (1 << 4))

void luaS_resize(lua_State *L, int newsize);
Udata *luaS_newudata(lua_State *L, size_t s);
Udata *luaS_newboxed(lua_State *L, void *p);
void luaS_freeall(lua_State *L);
LuaString *luaS_newlstr(lua_State *L, const char *str, size_t l);
TWString *luaS_newlwstr(lua_State *L, const lu_wchar *str, size_t l);
void luaS_freewstr(lua_State *L, TWString *ts);
size_t luaS_wstrlen(const lu_wchar *s);
void *luaS_udataptr(Udata *u);  // what lua_touserdata reports: the box's pointer or the data

#endif

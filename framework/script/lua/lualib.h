// The script libraries a host may open.
#ifndef LUALIB_H
#define LUALIB_H

#include "framework/script/lua/lua.h"

#define LUALIB_API extern

#define LUA_COLIBNAME "coroutine"
LUALIB_API int luaopen_base(lua_State *L);

#define LUA_TABLIBNAME "table"
LUALIB_API int luaopen_table(lua_State *L);

#define LUA_STRLIBNAME "string"
LUALIB_API int luaopen_string(lua_State *L);

#endif

// Functions of the string table that live in their own files.
#pragma once

#include "framework/script/lua/lua.h"

int str_find(lua_State* L);
int str_gfind(lua_State* L);
int str_gsub(lua_State* L);
int str_format(lua_State* L);
int str_pack(lua_State* L);
int str_unpack(lua_State* L);
int str_lualex(lua_State* L);
int str_dump(lua_State* L);

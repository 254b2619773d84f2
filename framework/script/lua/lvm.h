// The virtual machine: the interpreter loop and the value operations it shares with the API.
#ifndef LVM_H
#define LVM_H

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lobject.h"
#include "framework/script/lua/ltm.h"

#define tostring(L, o) ((ttype(o) == LUA_TSTRING) || (luaV_tostring(L, o)))
#define tonumber(o, n) (ttype(o) == LUA_TNUMBER || (((o) = luaV_tonumber(o, n)) != nullptr))
#define equalobj(L, o1, o2) (ttype(o1) == ttype(o2) && luaV_equalval(L, o1, o2))

int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r);
int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2);
const TObject *luaV_tonumber(const TObject *obj, TObject *n);
int luaV_tostring(lua_State *L, StkId obj);
int luaV_towstring(lua_State *L, StkId obj);
// Both may run metamethods and therefore move the stack: val is re-found by its offset.
void luaV_gettable(lua_State *L, const TObject *t, const TObject *key, StkId val);
void luaV_settable(lua_State *L, const TObject *t, const TObject *key, const TObject *val);
// Runs the current script frame until the frame it started with returns, or a host call yields.
void luaV_execute(lua_State *L);
void luaV_concat(lua_State *L, int total, int last);

#endif

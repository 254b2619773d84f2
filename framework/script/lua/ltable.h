// Tables: an array part for keys 1..n and a hash part with chained scatter.
#ifndef LTABLE_H
#define LTABLE_H

#include "framework/script/lua/lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key)
#define gval(n) (&(n)->i_val)

const TObject *luaH_getnum(Table *t, int key);
TObject *luaH_setnum(lua_State *L, Table *t, int key);
// Inline: the interpreter loop reads fields, globals and methods through it.
inline const TObject *luaH_getstr(Table *t, LuaString *key) {
  for (Node *n = &t->node[lmod(key->hash, sizenode(t))]; n != nullptr; n = n->next) {
    if (ttisstring(gkey(n)) && tsvalue(gkey(n)) == key) return gval(n);
  }
  return &luaO_nilobject;
}
const TObject *luaH_getwstr(Table *t, TWString *key);
const TObject *luaH_get(Table *t, const TObject *key);
TObject *luaH_set(lua_State *L, Table *t, const TObject *key);
Table *luaH_new(lua_State *L, int narray, int lnhash);
void luaH_free(lua_State *L, Table *t);
int luaH_next(lua_State *L, Table *t, StkId key);
void luaH_resize(lua_State *L, Table *t, int nasize, int nhsize);

#endif

// Metamethod events.
#ifndef LTM_H
#define LTM_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/ltable.h"

// Order matters: the fast-absence flags of a table cover the events up to TM_EQ.
typedef enum {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ,
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_POW,
  TM_UNM,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N
} TMS;

#define gfasttm(g, et, e) \
  (((et)->flags & (1u << (e))) ? nullptr : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

// The handler for an event in an event table, or null; an absent one of the first events is
// remembered in the table's flags. Inline: the interpreter loop asks it on every __index step.
inline const TObject *luaT_gettm(Table *events, TMS event, LuaString *ename) {
  const TObject *tm = luaH_getstr(events, ename);
  if (ttisnil(tm)) {
    if (event <= TM_EQ) events->flags |= cast(lu_byte, 1u << event);
    return nullptr;
  }
  return tm;
}
const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event);
Table *luaT_metatableof(lua_State *L, const TObject *o);
void luaT_init(lua_State *L);

extern const char *const luaT_typenames[];

#endif

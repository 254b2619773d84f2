#include "framework/script/lua/ltm.h"

#include <cstring>

#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"

const char *const luaT_typenames[] = {"nil",      "boolean", "userdata", "number", "string", "table",
                                      "function", "userdata", "thread",  "wstring", "proto", "upval"};

void luaT_init(lua_State *L) {
  static const char *const eventnames[] = {"__index", "__newindex", "__gc",  "__mode", "__eq",
                                           "__add",   "__sub",      "__mul", "__div",  "__pow",
                                           "__unm",   "__lt",       "__le",  "__concat", "__call"};
  for (int i = 0; i < TM_N; i++) {
    G(L)->tmname[i] = luaS_new(L, eventnames[i]);
    luaS_fix(G(L)->tmname[i]);
  }
}

// Looks an event up in an event table, remembering absences in the table's flags.
Table *luaT_metatableof(lua_State *L, const TObject *o) {
  switch (ttype(o)) {
    case LUA_TTABLE: return hvalue(o)->metatable;
    case LUA_TUSERDATA: return uvalue(o)->metatable;
    default: {
      const TObject *slot = &G(L)->_typemeta[ttype(o)];
      return ttistable(slot) ? hvalue(slot) : nullptr;
    }
  }
}

// Tables and userdata look the event up in their metatable; every other value's handler is its
// type's event table itself, whatever the event.
const TObject *luaT_gettmbyobj(lua_State *L, const TObject *o, TMS event) {
  switch (ttype(o)) {
    case LUA_TTABLE:
    case LUA_TUSERDATA: {
      Table *mt = ttistable(o) ? hvalue(o)->metatable : uvalue(o)->metatable;
      return mt ? luaH_getstr(mt, G(L)->tmname[event]) : &luaO_nilobject;
    }
    default: return &G(L)->_typemeta[ttype(o)];
  }
}

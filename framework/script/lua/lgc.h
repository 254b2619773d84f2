// Mark-and-sweep collector with weak tables and userdata finalisers.
#ifndef LGC_H
#define LGC_H

#include "framework/script/lua/lobject.h"

// Bits of GCObject::marked.
#define MARKBIT 0
#define FINALIZEDBIT 3  // userdata whose finaliser was already queued
#define FIXEDBIT 4      // never collected
#define KEYWEAKBIT 1    // tables: weak keys
#define VALUEWEAKBIT 2  // tables: weak values

#define luaC_checkGC(L) \
  { if (G(L)->nblocks >= G(L)->GCthreshold) luaC_collectgarbage(L); }

void luaC_separateudata(lua_State *L);
void luaC_callGCTM(lua_State *L);
void luaC_sweep(lua_State *L, int all);
void luaC_collectgarbage(lua_State *L);
void luaC_link(lua_State *L, GCObject *o, lu_byte tt);

#endif

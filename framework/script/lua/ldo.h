// Calls, stack growth and error unwinding (errors travel as C++ exceptions).
#ifndef LDO_H
#define LDO_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lzio.h"

// Thrown to unwind to the nearest protected call; the error value sits at the thread's top.
struct LuaException {
  int status;
};

#define luaD_checkstack(L, n) \
  if ((char *)(L)->stack_last - (char *)(L)->top <= (n) * (int)sizeof(TObject)) luaD_growstack(L, n);

#define incr_top(L) { luaD_checkstack(L, 1); L->top++; }

#define savestack(L, p) ((char *)(p) - (char *)L->stack)
#define restorestack(L, n) ((TObject *)((char *)L->stack + (n)))
#define saveci(L, p) ((char *)(p) - (char *)L->base_ci)
#define restoreci(L, n) ((CallInfo *)((char *)L->base_ci + (n)))

typedef void (*Pfunc)(lua_State *L, void *ud);

int luaD_protectedparser(lua_State *L, ZIO *z, int bin);
void luaD_callhook(lua_State *L, int event, int line);
// Starts a call: returns the new base for a script function (run it with luaV_execute), or null
// when a host function already ran (or yielded).
StkId luaD_precall(lua_State *L, StkId func, int nresults);
void luaD_call(lua_State *L, StkId func, int nResults);
int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t oldtop, ptrdiff_t ef);
void luaD_poscall(lua_State *L, int wanted, StkId firstResult);
void luaD_reallocCI(lua_State *L, int newsize);
void luaD_reallocstack(lua_State *L, int newsize);
void luaD_growstack(lua_State *L, int n);
[[noreturn]] void luaD_throw(lua_State *L, int errcode);
int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud);
void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop);

#endif

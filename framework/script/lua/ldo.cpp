// Calls and returns, stack and call-record growth, errors and protected execution.
// Script functions calling script functions stay inside one luaV_execute; host calls nest.
#include "framework/script/lua/ldo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lpanic.h"
#include "framework/script/lua/lparser.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"
#include "framework/script/lua/lundump.h"
#include "framework/script/lua/lvm.h"

void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM: setsvalue2s(oldtop, G(L)->memerrmsg); break;  // made at start-up: no allocation now
    case LUA_ERRERR: setsvalue2s(oldtop, luaS_newliteral(L, "error in error handling")); break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN: setobjs2s(oldtop, L->top - 1); break;
  }
  L->top = oldtop + 1;
}

[[noreturn]] void luaD_throw(lua_State *L, int errcode) {
  if (L->protectdepth > 0) throw LuaException{errcode};
  // No protected call to catch it: the host's panic function, then the process ends.
  if (G(L)->panic) G(L)->panic(L);
  const char *msg = "(no message)";
  if (errcode == LUA_ERRMEM) msg = MEMERRMSG;
  else if (errcode == LUA_ERRERR) msg = "error in error handling";
  else if (L->top > L->base && ttisstring(L->top - 1)) msg = svalue(L->top - 1);
  luaI_logpanic(msg);
  fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", msg);
  exit(1);
}

int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud) {
  unsigned short oldnCcalls = L->nCcalls;
  int oldcdepth = G(L)->cdepth;
  int status = 0;
  L->protectdepth++;
  try {
    f(L, ud);
  } catch (const LuaException &e) {
    status = e.status;
  } catch (const std::bad_alloc &) {
    status = LUA_ERRMEM;
  }
  L->protectdepth--;
  L->nCcalls = oldnCcalls;
  G(L)->cdepth = oldcdepth;
  return status;
}

namespace {

void correctstack(lua_State *L, TObject *oldstack) {
  L->top = (L->top - oldstack) + L->stack;
  for (UpVal *up = L->openupval; up != nullptr; up = up->nextopen) up->v = (up->v - oldstack) + L->stack;
  for (CallInfo *ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + L->stack;
    ci->base = (ci->base - oldstack) + L->stack;
    ci->func = (ci->func - oldstack) + L->stack;
  }
  L->base = L->ci->base;
}

}  // namespace

void luaD_reallocstack(lua_State *L, int newsize) {
  TObject *oldstack = L->stack;
  int realsize = newsize + 1 + EXTRA_STACK;
  TObject *newstack = luaM_newvector(L, realsize, TObject);
  int keep = L->stacksize < realsize ? L->stacksize : realsize;
  memcpy(newstack, oldstack, static_cast<size_t>(keep) * sizeof(TObject));
  for (int i = keep; i < realsize; i++) setnilvalue(newstack + i);
  L->stack = newstack;
  correctstack(L, oldstack);
  luaM_freearray(L, oldstack, L->stacksize, TObject);
  L->stacksize = realsize;
  L->stack_last = L->stack + newsize;
}

void luaD_reallocCI(lua_State *L, int newsize) {
  CallInfo *oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = cast(unsigned short, newsize);
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci;
}

void luaD_growstack(lua_State *L, int n) {
  // Already past the limit: the stack overflowed again while an overflow was being reported.
  if (L->stacksize > LUAI_MAXSTACK) luaD_throw(L, LUA_ERRERR);
  int used = static_cast<int>(L->top - L->stack);
  int wanted = (n <= L->stacksize) ? 2 * L->stacksize : L->stacksize + n + EXTRA_STACK;
  int largest = LUAI_MAXSTACK - 1 - EXTRA_STACK;  // the size that keeps the stack within its limit
  if (wanted > largest) wanted = largest;
  if (wanted - used > n) {
    luaD_reallocstack(L, wanted);
    return;
  }
  // Beyond the limit: room for this request and for reporting the error, then the error.
  luaD_reallocstack(L, used + n + 2 * LUA_MINSTACK);
  luaG_runerror(L, "stack overflow");
}

namespace {

CallInfo *growCI(lua_State *L) {
  if (L->size_ci > LUA_MAXCALLS) luaD_throw(L, LUA_ERRERR);  // overflow while handling overflow
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUA_MAXCALLS) luaG_runerror(L, "stack overflow");
  return ++L->ci;
}

inline CallInfo *next_ci(lua_State *L) { return (L->ci + 1 == L->end_ci) ? growCI(L) : ++L->ci; }

// The extra arguments of a vararg function become its table `arg' with the count in "n".
void adjust_varargs(lua_State *L, int nfixargs, StkId base) {
  int actual = static_cast<int>(L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  actual -= nfixargs;
  Table *htab = luaH_new(L, actual, 1);
  for (int i = 0; i < actual; i++) setobj2n(luaH_setnum(L, htab, i + 1), L->top - actual + i);
  TObject nname;
  setsvalue(&nname, luaS_newliteral(L, "n"));
  setnvalue(luaH_set(L, htab, &nname), actual);
  L->top -= actual;
  sethvalue(L->top, htab);
  incr_top(L);
}

// A value that is not a function is called through its __call handler, inserted below the args.
StkId tryfuncTM(lua_State *L, StkId func) {
  const TObject *tm = luaT_gettmbyobj(L, func, TM_CALL);
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  for (StkId p = L->top; p > func; p--) setobjs2s(p, p - 1);
  incr_top(L);
  func = restorestack(L, funcr);
  setobj2s(func, tm);
  return func;
}

}  // namespace

StkId luaD_precall(lua_State *L, StkId func, int nresults) {
  if (!ttisfunction(func)) func = tryfuncTM(L, func);
  Closure *cl = clvalue(func);
  if (!cl->c.isC) {
    Proto *p = cl->l.p;
    ptrdiff_t funcr = savestack(L, func);
    if (p->is_vararg) {
      adjust_varargs(L, p->numparams, func + 1);
    }
    luaD_checkstack(L, p->maxstacksize);
    func = restorestack(L, funcr);
    CallInfo *ci = next_ci(L);
    StkId base = func + 1;
    ci->func = func;
    L->base = ci->base = base;
    ci->top = base + p->maxstacksize;
    ci->savedpc = p->code;
    ci->tailcalls = 0;
    ci->state = 0;
    ci->nresults = nresults;
    ci->lasthookpc = -1;
    StkId firstFree = base + p->numparams + (p->is_vararg ? 1 : 0);
    if (L->top > firstFree) L->top = firstFree;  // surplus arguments are dropped
    while (L->top < ci->top) setnilvalue(L->top++);
    L->top = ci->top;
    if (L->hookmask & LUA_MASKCALL) {
      ci->savedpc++;  // hooks see the function's first instruction as the current one
      luaD_callhook(L, LUA_HOOKCALL, -1);
      L->ci->savedpc--;
      return L->base;
    }
    return base;
  }
  ptrdiff_t funcr = savestack(L, func);
  luaD_checkstack(L, LUA_MINSTACK);
  CallInfo *ci = next_ci(L);
  ci->func = restorestack(L, funcr);
  L->base = ci->base = ci->func + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->state = CI_C;
  ci->nresults = nresults;
  ci->savedpc = nullptr;
  ci->tailcalls = 0;
  ci->lasthookpc = -1;
  if (L->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  int n = (*cl->c.f)(L);
  if (n >= 0) {
    luaD_poscall(L, nresults, L->top - n);
  } else {
    L->ci->state |= CI_YIELD;
  }
  return nullptr;
}

void luaD_poscall(lua_State *L, int wanted, StkId firstResult) {
  if (L->hookmask & LUA_MASKRET) {
    ptrdiff_t fr = savestack(L, firstResult);
    luaD_callhook(L, LUA_HOOKRET, -1);
    firstResult = restorestack(L, fr);
  }
  StkId res = L->ci->func;
  L->ci--;
  L->base = L->ci->base;
  while (wanted != 0 && firstResult < L->top) {
    setobjs2s(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}

void luaD_call(lua_State *L, StkId func, int nResults) {
  global_State *g = G(L);
  ++L->nCcalls;
  if (++g->cdepth >= LUA_MAXCCALLS) {
    if (g->cdepth == LUA_MAXCCALLS) luaG_runerror(L, "C stack overflow");
    else if (g->cdepth >= (LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3))) luaD_throw(L, LUA_ERRERR);
  }
  // A host function that returned has removed its call record, one that yielded left it in
  // place. The record below may itself be a suspended yield (a coroutine of this state waiting
  // while the host calls in), so its mark says nothing about this call.
  ptrdiff_t callerci = saveci(L, L->ci);
  StkId firstResult = luaD_precall(L, func, nResults);
  if (firstResult != nullptr) {
    L->ci->state |= CI_FRESH;
    luaV_execute(L);
  } else if (saveci(L, L->ci) != callerci) {
    luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  }
  L->nCcalls--;
  g->cdepth--;
  luaC_checkGC(L);
}

namespace {

// Reporting an overflow lets the stack and the call records grow past their limits. Once the
// error has unwound they go back to the limits, so the next overflow is reported the same way
// instead of as an error in error handling.
void restorelimits(lua_State *L) {
  if (L->size_ci > LUA_MAXCALLS && L->ci - L->base_ci + 1 < LUA_MAXCALLS) luaD_reallocCI(L, LUA_MAXCALLS);
  if (L->stacksize > LUAI_MAXSTACK) {
    StkId highest = L->top > L->ci->top ? L->top : L->ci->top;
    int limit = LUAI_MAXSTACK - 1 - EXTRA_STACK;
    if (highest - L->stack < limit) luaD_reallocstack(L, limit);
  }
}

}  // namespace

int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = L->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    luaF_close(L, oldtop);
    luaD_seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->allowhook = old_allowhooks;
    restorelimits(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

void luaD_callhook(lua_State *L, int event, int line) {
  lua_Hook hook = L->hook;
  if (!hook || !L->allowhook) return;
  ptrdiff_t top = savestack(L, L->top);
  ptrdiff_t ci_top = savestack(L, L->ci->top);
  lua_Debug ar;
  ar.event = event;
  ar.currentline = line;
  ar.i_ci = static_cast<int>(L->ci - L->base_ci);
  luaD_checkstack(L, LUA_MINSTACK);
  L->ci->top = L->top + LUA_MINSTACK;
  L->allowhook = 0;
  (*hook)(L, &ar);
  L->allowhook = 1;
  L->ci->top = restorestack(L, ci_top);
  L->top = restorestack(L, top);
}

// Coroutines --------------------------------------------------------------------------------

namespace {

void resume(lua_State *L, void *ud) {
  int nargs = *static_cast<int *>(ud);
  CallInfo *ci = L->ci;
  if (ci == L->base_ci) {
    if (luaD_precall(L, L->top - (nargs + 1), LUA_MULTRET) == nullptr) return;
    L->ci->state |= CI_FRESH;
  } else {
    // Resuming a yield: the values passed in become the results of the yielding host call.
    ci->state &= ~CI_YIELD;
    int nresults = ci->nresults;
    luaD_poscall(L, nresults, L->top - nargs);
    if (L->ci == L->base_ci) return;
    if (nresults >= 0) L->top = L->ci->top;
  }
  luaV_execute(L);
}

int resume_error(lua_State *L, const char *msg) {
  L->top = L->ci->base;
  setsvalue2s(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

}  // namespace

LUA_API int lua_resume(lua_State *L, int nargs) {
  if (L->ci == L->base_ci) {
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!(L->ci->state & CI_YIELD)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  // Resumes nest on the C stack like calls do.
  if (G(L)->cdepth >= LUA_MAXCCALLS) return resume_error(L, "C stack overflow");
  lu_byte old_allowhooks = L->allowhook;
  unsigned short oldBase = L->baseCcalls;
  L->baseCcalls = ++L->nCcalls;
  G(L)->cdepth++;
  int status = luaD_rawrunprotected(L, resume, &nargs);
  G(L)->cdepth--;
  if (status != 0) {
    StkId errobj = L->top - 1;
    TObject err;
    setobj(&err, errobj);
    luaF_close(L, L->stack);
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->top = L->base;
    if (status == LUA_ERRRUN || status == LUA_ERRSYNTAX) {
      setobj(L->top, &err);
      L->top++;
    } else {
      luaD_seterrorobj(L, status, L->top);
    }
    L->nCcalls = 0;
    L->allowhook = old_allowhooks;
    restorelimits(L);
  } else {
    L->nCcalls--;
  }
  L->baseCcalls = oldBase;
  return status;
}

LUA_API int lua_isyielded(lua_State *L) { return L->ci != L->base_ci && (L->ci->state & CI_YIELD) != 0; }

LUA_API int lua_canyield(lua_State *L) {
  if (L->baseCcalls == 0 || L->nCcalls > L->baseCcalls || L->ci == L->base_ci) return 0;
  return !((L->ci - 1)->state & CI_C);
}

LUA_API int lua_yield(lua_State *L, int nresults) {
  CallInfo *ci = L->ci;
  if (L->nCcalls > L->baseCcalls || L->baseCcalls == 0)
    luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  if ((ci - 1)->state & CI_C) luaG_runerror(L, "cannot yield a C function");
  // The yielded values move to the base of the yielding call; lua_resume hands them over.
  StkId top = L->top;
  StkId from = top - nresults;
  if (from > L->base) {
    for (int i = 0; i < nresults; i++) setobjs2s(L->base + i, from + i);
    L->top = L->base + nresults;
  }
  return -1;
}

// Loading --------------------------------------------------------------------------------------

namespace {

struct SParser {
  ZIO *z;
  Mbuffer buff;
  int bin;
};

void f_parser(lua_State *L, void *ud) {
  SParser *p = static_cast<SParser *>(ud);
  luaC_checkGC(L);
  Proto *tf = p->bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  Closure *cl = luaF_newLclosure(L, 0, gt(L));
  cl->l.p = tf;
  setclvalue(L->top, cl);
  incr_top(L);
}

}  // namespace

int luaD_protectedparser(lua_State *L, ZIO *z, int bin) {
  SParser p;
  p.z = z;
  p.bin = bin;
  luaZ_initbuffer(L, &p.buff);
  if (!bin && luaZ_lookahead2(z) == 0xFEFF) {
    zgetc(z);
    zgetc(z);
    z->wide = 1;
  }
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}

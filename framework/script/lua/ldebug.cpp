// Run-time error messages (with the names of the values involved) and the debug interface.
#include "framework/script/lua/ldebug.h"

#include <cstdarg>
#include <cstring>

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltm.h"
#include "framework/script/lua/lvm.h"

namespace {

int currentpc(const CallInfo *ci) {
  if (!isLua(ci)) return -1;
  return pcRel(ci->savedpc, ci_func(ci)->l.p);
}

int currentline(const CallInfo *ci) {
  int pc = currentpc(ci);
  if (pc < 0) return -1;
  const Proto *p = ci_func(ci)->l.p;
  return (pc < p->sizelineinfo) ? getline(p, pc) : 0;
}

// The last instruction before lastpc that wrote register reg, or 0 when none (or unknown).
Instruction findsetreg(const Proto *p, int lastpc, int reg) {
  Instruction last = 0;
  for (int pc = 0; pc < lastpc; pc++) {
    Instruction i = p->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    switch (op) {
      case OP_LOADNIL:
        if (a <= reg && reg <= GETARG_B(i)) last = 0;
        break;
      case OP_CALL:
      case OP_TAILCALL:
      case OP_TFORLOOP:
        if (reg >= a) last = 0;
        break;
      case OP_SELF:
        if (reg == a) last = i;
        else if (reg == a + 1) last = 0;
        break;
      case OP_CLOSURE:
        if (reg == a) last = 0;
        pc += p->p[GETARG_Bx(i)]->nups;  // skip the upvalue pseudo-instructions
        break;
      default:
        if (testOpMode(op, OpModesetA) && reg == a) last = i;
        break;
    }
  }
  return last;
}

const char *getobjname(const CallInfo *ci, int stackpos, const char **name) {
  if (!isLua(ci)) return nullptr;
  const Proto *p = ci_func(ci)->l.p;
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  Instruction i = findsetreg(p, pc, stackpos);
  if (i == 0) return nullptr;
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL: {
      int g = GETARG_Bx(i);
      if (ttisstring(&p->k[g])) {
        *name = svalue(&p->k[g]);
        return "global";
      }
      break;
    }
    case OP_MOVE: {
      int a = GETARG_A(i), b = GETARG_B(i);
      if (b < a) return getobjname(ci, b, name);
      break;
    }
    case OP_GETTABLE:
    case OP_SELF: {
      int c = GETARG_C(i);
      if (ISK(c) && ttisstring(&p->k[INDEXK(c)])) {
        *name = svalue(&p->k[INDEXK(c)]);
        return GET_OPCODE(i) == OP_GETTABLE ? "field" : "method";
      }
      break;
    }
    default: break;
  }
  return nullptr;
}

// How the function running in ci was reached, read from its caller's call instruction.
const char *getfuncname(const CallInfo *ci, const char **name) {
  if (ci->state & CI_FRESH) return nullptr;  // called from the host
  if (!isLua(ci) && (ci - 1)->state & CI_C) return nullptr;
  const CallInfo *caller = ci - 1;
  if (!isLua(caller) || ci->tailcalls > 0) return nullptr;
  Instruction i = ci_func(caller)->l.p->code[currentpc(caller)];
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL) return getobjname(caller, GETARG_A(i), name);
  return nullptr;
}

bool isinstack(const CallInfo *ci, const TObject *o) {
  for (StkId p = ci->base; p < ci->top; p++) {
    if (o == p) return true;
  }
  return false;
}

void addinfo(lua_State *L, const char *msg) {
  CallInfo *ci = L->ci;
  if (isLua(ci)) {
    char buff[LUA_IDSIZE];
    int line = currentline(ci);
    luaO_chunkid(buff, getstr(ci_func(ci)->l.p->source), LUA_IDSIZE);
    luaO_pushfstring(L, "%s:%d: %s", buff, line, msg);
  }
}

void funcinfo(lua_Debug *ar, const TObject *func) {
  Closure *cl = clvalue(func);
  if (cl->c.isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    ar->source = getstr(cl->l.p->source);
    ar->linedefined = cl->l.p->lineDefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

}  // namespace

void luaG_typeerror(lua_State *L, const TObject *o, const char *op) {
  const char *name = nullptr;
  const char *t = luaT_typenames[ttype(o)];
  const char *kind = isinstack(L->ci, o) ? getobjname(L->ci, static_cast<int>(o - L->base), &name) : nullptr;
  if (kind) luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  luaG_runerror(L, "attempt to %s a %s value", op, t);
}

// The culprit is the operand that cannot be joined. Numbers, strings and wide strings all can,
// though a narrow string not with a wide one: that mix names the wide string.
void luaG_concaterror(lua_State *L, StkId p1, StkId p2) {
  if (ttisnumber(p1) || ttisstring(p1) || (ttiswstring(p1) && !ttisstring(p2))) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State *L, const TObject *p1, const TObject *p2) {
  TObject temp;
  if (luaV_tonumber(p1, &temp) == nullptr) p2 = p1;  // the first operand is the culprit
  luaG_typeerror(L, p2, "perform arithmetic on");
}

void luaG_ordererror(lua_State *L, const TObject *p1, const TObject *p2) {
  const char *t1 = luaT_typenames[ttype(p1)];
  const char *t2 = luaT_typenames[ttype(p2)];
  if (strcmp(t1, t2) == 0) luaG_runerror(L, "attempt to compare two %s values", t1);
  luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

void luaG_errormsg(lua_State *L) {
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    setobjs2s(L->top, L->top - 1);  // the message becomes the handler's argument
    setobjs2s(L->top - 1, errfunc);
    incr_top(L);
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  if (isLua(L->ci)) {
    addinfo(L, svalue(L->top - 1));
    setobjs2s(L->top - 2, L->top - 1);
    L->top--;
  }
  luaG_errormsg(L);
}

// Debug interface ---------------------------------------------------------------------------

LUA_API int lua_sethook(lua_State *L, lua_Hook func, int mask, int count) {
  if (func == nullptr || mask == 0) {
    mask = 0;
    func = nullptr;
  }
  L->hook = func;
  L->basehookcount = count;
  L->hookcount = count;
  L->hookmask = cast(lu_byte, mask);
  return 1;
}

LUA_API lua_Hook lua_gethook(lua_State *L) { return L->hook; }
LUA_API int lua_gethookmask(lua_State *L) { return L->hookmask; }
LUA_API int lua_gethookcount(lua_State *L) { return L->basehookcount; }

LUA_API int lua_getstack(lua_State *L, int level, lua_Debug *ar) {
  CallInfo *ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (isLua(ci)) level -= ci->tailcalls;
  }
  if (level == 0 && ci > L->base_ci) {
    ar->i_ci = static_cast<int>(ci - L->base_ci);
    return 1;
  }
  if (level < 0) {  // a frame lost to a tail call
    ar->i_ci = 0;
    return 1;
  }
  return 0;
}

LUA_API const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  if (ar->i_ci == 0 || !isLua(ci)) return nullptr;
  const char *name = luaF_getlocalname(ci_func(ci)->l.p, n, currentpc(ci));
  if (name) {
    luaD_checkstack(L, 1);
    setobjs2s(L->top, ci->base + (n - 1));
    L->top++;
  }
  return name;
}

LUA_API const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n) {
  CallInfo *ci = L->base_ci + ar->i_ci;
  L->top--;
  if (ar->i_ci == 0 || !isLua(ci)) return nullptr;
  const char *name = luaF_getlocalname(ci_func(ci)->l.p, n, currentpc(ci));
  if (name) setobjs2s(ci->base + (n - 1), L->top);
  return name;
}

LUA_API int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar) {
  StkId f;
  CallInfo *ci = nullptr;
  if (*what == '>') {
    f = L->top - 1;
    if (!ttisfunction(f)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    what++;
    L->top--;
  } else if (ar->i_ci != 0) {
    ci = L->base_ci + ar->i_ci;
    f = ci->func;
  } else {
    f = nullptr;  // a frame lost to a tail call
  }
  int status = 1;
  TObject func = luaO_nilobject;
  if (f) setobj(&func, f);
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        if (f == nullptr) {
          ar->source = "=(tail call)";
          ar->linedefined = -1;
          ar->what = "tail";
          luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
        } else {
          funcinfo(ar, &func);
        }
        break;
      case 'l': ar->currentline = ci ? currentline(ci) : -1; break;
      case 'u': ar->nups = f ? clvalue(&func)->c.nupvalues : 0; break;
      case 'n':
        ar->namewhat = ci ? getfuncname(ci, &ar->name) : nullptr;
        if (ar->namewhat == nullptr) {
          ar->namewhat = "";
          ar->name = nullptr;
        }
        break;
      case 'f':
        luaD_checkstack(L, 1);
        if (f == nullptr) setnilvalue(L->top);
        else setobj2s(L->top, &func);
        L->top++;
        break;
      default: status = 0;
    }
  }
  return status;
}

namespace {
const char *aux_upvalue(lua_State *L, int funcindex, int n, TObject **val);
}

LUA_API const char *lua_getupvalue(lua_State *L, int funcindex, int n) {
  TObject *val;
  const char *name = aux_upvalue(L, funcindex, n, &val);
  if (name) {
    luaD_checkstack(L, 1);
    setobj2s(L->top, val);
    L->top++;
  }
  return name;
}

LUA_API const char *lua_setupvalue(lua_State *L, int funcindex, int n) {
  TObject *val;
  const char *name = aux_upvalue(L, funcindex, n, &val);
  if (name) {
    L->top--;
    setobj(val, L->top);
  }
  return name;
}

// Resolves an acceptable index the way the API does (declared in lapi.cpp).
TObject *luaA_index(lua_State *L, int idx);

namespace {
const char *aux_upvalue(lua_State *L, int funcindex, int n, TObject **val) {
  TObject *fi = luaA_index(L, funcindex);
  if (!ttisfunction(fi)) return nullptr;
  Closure *f = clvalue(fi);
  if (n < 1 || n > f->c.nupvalues) return nullptr;
  if (f->c.isC) {
    *val = &f->c.upvalue[n - 1];
    return "";
  }
  Proto *p = f->l.p;
  *val = f->l.upvals[n - 1]->v;
  return (n <= p->sizeupvalues) ? getstr(p->upvalues[n - 1]) : "";
}
}  // namespace

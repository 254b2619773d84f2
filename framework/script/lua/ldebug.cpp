// Run-time error messages (with the names of the values involved) and the debug interface.
#include "framework/script/lua/ldebug.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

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

// Which instruction last wrote a register on the way to an instruction. Every path the code can
// take is followed (jumps, skipped instructions, loops), so an instruction on a branch that cannot
// lead to the failing one is never taken for the writer. Where paths disagree (a value that came
// through `and', `or' or a branch) there is no single writer, and a message names nothing rather
// than a variable the value may not have come from.
class WriterSearch {
public:
  static constexpr int kUnreached = -2;
  static constexpr int kNoWriter = -1;  // the value on entry, an unnamed write, or disagreeing paths

  WriterSearch(const Proto *p, int reg) : p_(p), reg_(reg), in_(static_cast<size_t>(p->sizecode), kUnreached) {}

  // The pc of the writer seen on entry to lastpc, or kNoWriter.
  int writerAt(int lastpc) {
    if (lastpc < 0 || lastpc >= p_->sizecode) return kNoWriter;
    reach(0, kNoWriter);
    while (!pending_.empty()) {
      int pc = pending_.back();
      pending_.pop_back();
      step(pc);
    }
    return in_[static_cast<size_t>(lastpc)] == kUnreached ? kNoWriter : in_[static_cast<size_t>(lastpc)];
  }

private:
  void reach(int pc, int writer) {
    if (pc < 0 || pc >= p_->sizecode) return;
    int &known = in_[static_cast<size_t>(pc)];
    int merged = (known == kUnreached || known == writer) ? writer : kNoWriter;
    if (merged == known) return;
    known = merged;
    pending_.push_back(pc);
  }

  // Applies the instruction at pc to the register and passes the result to its successors.
  void step(int pc) {
    Instruction i = p_->code[pc];
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    int writer = in_[static_cast<size_t>(pc)];
    switch (op) {
      case OP_JMP: reach(pc + 1 + GETARG_sBx(i), writer); return;
      case OP_RETURN: return;
      case OP_EQ:
      case OP_LT:
      case OP_LE:
        reach(pc + 1, writer);
        reach(pc + 2, writer);
        return;
      case OP_TEST:
        // The copy into A happens only when the jump that follows is taken.
        reach(pc + 1, (reg_ == a && a != GETARG_B(i)) ? pc : writer);
        reach(pc + 2, writer);
        return;
      case OP_LOADBOOL:
        reach(GETARG_C(i) ? pc + 2 : pc + 1, reg_ == a ? pc : writer);
        return;
      case OP_LOADNIL:
        reach(pc + 1, (a <= reg_ && reg_ <= GETARG_B(i)) ? kNoWriter : writer);
        return;
      case OP_CALL:
      case OP_TAILCALL:
        reach(pc + 1, reg_ >= a ? kNoWriter : writer);
        return;
      case OP_TFORLOOP: {
        int after = reg_ >= a ? kNoWriter : writer;
        reach(pc + 1, after);
        reach(pc + 2, after);
        return;
      }
      case OP_TFORPREP:
        reach(pc + 1 + GETARG_sBx(i), (reg_ == a || reg_ == a + 1) ? kNoWriter : writer);
        return;
      case OP_FORLOOP: {
        int after = reg_ == a ? pc : writer;
        reach(pc + 1, after);
        reach(pc + 1 + GETARG_sBx(i), after);
        return;
      }
      case OP_SELF:
        reach(pc + 1, reg_ == a ? pc : reg_ == a + 1 ? kNoWriter : writer);
        return;
      case OP_CLOSURE: {
        // The upvalue pseudo-instructions that follow are data, not code.
        int bx = GETARG_Bx(i);
        int nups = bx < p_->sizep ? p_->p[bx]->nups : 0;
        reach(pc + 1 + nups, reg_ == a ? kNoWriter : writer);
        return;
      }
      default:
        reach(pc + 1, (testOpMode(op, OpModesetA) && reg_ == a) ? pc : writer);
        return;
    }
  }

  const Proto *p_;
  int reg_;
  std::vector<int> in_;
  std::vector<int> pending_;
};

int findwriter(const Proto *p, int lastpc, int reg) {
  try {
    return WriterSearch(p, reg).writerAt(lastpc);
  } catch (const std::bad_alloc &) {
    return WriterSearch::kNoWriter;  // a message without a name beats no message
  }
}

// What the value in register reg was when the instruction at pc ran: a local, a global, a field
// or a method, with its name; null when that cannot be told.
const char *getobjname(const Proto *p, int pc, int reg, const char **name) {
  *name = luaF_getlocalname(p, reg + 1, pc);
  if (*name) return "local";
  int writer = findwriter(p, pc, reg);
  if (writer < 0) return nullptr;
  Instruction i = p->code[writer];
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
      // A copy is named after its source as it stood when copied.
      int a = GETARG_A(i), b = GETARG_B(i);
      if (b < a) return getobjname(p, writer, b, name);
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

const char *getobjname(const CallInfo *ci, int stackpos, const char **name) {
  if (!isLua(ci)) return nullptr;
  return getobjname(ci_func(ci)->l.p, currentpc(ci), stackpos, name);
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
  // A narrow string (or a number, which converts to one) is never the culprit; a wide first
  // operand is: it cannot join whatever follows it.
  if (ttisnumber(p1) || ttisstring(p1)) p1 = p2;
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

// Recursive-descent parser of the script language, emitting code as it goes.
#include "framework/script/lua/lparser.h"

#include <cmath>
#include <cstring>

#include "framework/script/lua/lcode.h"
#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/llex.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lopcodes.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"

namespace {

// Only a call can yield a variable number of values, so it is the one expression kind whose result
// count can still be adjusted.
#define hasmultret(k) ((k) == VCALL)
// Maps active-variable slot i (its register) through actvar to its debug entry in locvars; the two
// differ because ended variables keep their entries.
#define getlocvar(fs, i) ((fs)->f->locvars[(fs)->actvar[i]])

// One target of a multiple assignment; the targets form a chain through the recursive assignment
// calls, newest first via prev.
struct LHS_assign {
  LHS_assign *prev;
  expdesc v;
};

struct ConsControl {
  expdesc v;  // last list item read
  expdesc *t;  // the table
  // Counts only name = value fields; [key] = value fields are not counted.
  int nh;  // record fields
  int na;  // list items
  // Items pushed to registers but not yet stored; reset to 0 after every flush.
  int tostore;  // list items waiting for a SETLIST
};

// chunk and expr recurse through statements and subexpressions, so both are declared before their
// first use.
void chunk(LexState *ls);
void expr(LexState *ls, expdesc *v);

// A buffered lookahead token is used before a new one is read, with TK_EOS marking the buffer
// empty; lastline keeps the line of the token just consumed, which funcargs compares to catch a
// call split across lines.
void next(LexState *ls) {
  ls->lastline = ls->linenumber;
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = luaX_lex(ls, &ls->t.seminfo);
  }
}

// Only one token can be buffered: a second call before next overwrites the first.
void lookahead(LexState *ls) { ls->lookahead.token = luaX_lex(ls, &ls->lookahead.seminfo); }

[[noreturn]] void error_expected(LexState *ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected", luaX_token2str(ls, token)));
}

bool testnext(LexState *ls, int c) {
  if (ls->t.token != c) return false;
  next(ls);
  return true;
}

void check(LexState *ls, int c) {
  if (!testnext(ls, c)) error_expected(ls, c);
}

#define check_condition(ls, c, msg) \
  { if (!(c)) luaX_syntaxerror(ls, msg); }

void check_match(LexState *ls, int what, int who, int where) {
  if (testnext(ls, what)) return;
  if (where == ls->linenumber) error_expected(ls, what);
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected (to close `%s' at line %d)", luaX_token2str(ls, what),
                                        luaX_token2str(ls, who), where));
}

LuaString *str_checkname(LexState *ls) {
  check_condition(ls, ls->t.token == TK_NAME, "<name> expected");
  LuaString *ts = ls->t.seminfo.ts;
  next(ls);
  return ts;
}

void init_exp(expdesc *e, expkind k, int i) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->info = i;
  e->aux = 0;
}

void codestring(LexState *ls, expdesc *e, LuaString *s) { init_exp(e, VK, luaK_stringK(ls->fs, s)); }

void checkname(LexState *ls, expdesc *e) { codestring(ls, e, str_checkname(ls)); }

// Grows locvars and sets the new slots to nullptr so entries past nlocvars hold no stray pointers;
// returns the debug index of the variable.
int registerlocalvar(LexState *ls, LuaString *varname) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizelocvars;
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, LocVar, MAX_INT, "");
  for (int i = oldsize; i < f->sizelocvars; i++) f->locvars[i].varname = nullptr;
  f->locvars[fs->nlocvars].varname = varname;
  return fs->nlocvars++;
}

// Declares the variable at offset n above the active ones without activating it; adjustlocalvars
// does that later, so in `local x = x` the right-hand x is still the outer one.
void new_localvar(LexState *ls, LuaString *name, int n) {
  FuncState *fs = ls->fs;
  luaX_checklimit(ls, fs->nactvar + n + 1, MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = registerlocalvar(ls, name);
}

void new_localvarstr(LexState *ls, const char *name, int n) { new_localvar(ls, luaS_new(ls->L, name), n); }

// Activates the last nvars declared variables; their scope in the debug information begins at the
// current pc.
void adjustlocalvars(LexState *ls, int nvars) {
  FuncState *fs = ls->fs;
  fs->nactvar += nvars;
  for (; nvars; nvars--) getlocvar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

void removevars(LexState *ls, int tolevel) {
  FuncState *fs = ls->fs;
  while (fs->nactvar > tolevel) getlocvar(fs, --fs->nactvar).endpc = fs->pc;
}

// An upvalue matching an existing one in kind and info is reused, so an outer variable referenced
// twice takes one slot. fs->upvalues records where the enclosing function holds the variable, and
// pushclosure turns each entry into a MOVE or GETUPVAL.
int indexupvalue(FuncState *fs, LuaString *name, expdesc *v) {
  Proto *f = fs->f;
  for (int i = 0; i < f->nups; i++) {
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->info) return i;
  }
  luaX_checklimit(fs->ls, f->nups + 1, MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, LuaString *, MAX_INT, "");
  for (int i = oldsize; i < f->sizeupvalues; i++) f->upvalues[i] = nullptr;
  f->upvalues[f->nups] = name;
  fs->upvalues[f->nups].k = v->k;
  fs->upvalues[f->nups].info = v->info;
  return f->nups++;
}

// Searches from the innermost variable outwards, so a shadowing local is found before the one it
// hides; the result is also its register.
int searchvar(FuncState *fs, LuaString *n) {
  for (int i = fs->nactvar - 1; i >= 0; i--) {
    if (n == getlocvar(fs, i).varname) return i;
  }
  return -1;
}

// Skips the blocks opened after the variable was declared and flags the block that declares it, so
// that leaveblock emits OP_CLOSE for it.
void markupval(FuncState *fs, int level) {
  BlockCnt *bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

// base is nonzero only in the function where the name appears. Example: x local in a, referenced
// in c nested in b nested in a. c and b miss; a finds VLOCAL and marks it captured; back in b it
// becomes an upvalue of b, and in c an upvalue of c pointing at b's. A name found nowhere ends as
// VGLOBAL, and only the base function gets its name constant.
void singlevaraux(FuncState *fs, LuaString *n, expdesc *var, int base) {
  if (fs == nullptr) {
    init_exp(var, VGLOBAL, NO_REG);
    return;
  }
  int v = searchvar(fs, n);
  if (v >= 0) {
    init_exp(var, VLOCAL, v);
    if (!base) markupval(fs, v);
    return;
  }
  singlevaraux(fs->prev, n, var, 0);
  if (var->k == VGLOBAL) {
    if (base) var->info = luaK_stringK(fs, n);
  } else {
    var->info = indexupvalue(fs, n, var);
    var->k = VUPVAL;
  }
}

void singlevar(LexState *ls, expdesc *var, int base) {
  LuaString *varname = str_checkname(ls);
  singlevaraux(ls->fs, varname, var, base);
  if (var->k == VGLOBAL && var->info == NO_REG) var->info = luaK_stringK(ls->fs, varname);
}

// Example with a call last: `local a, b, c = f()` gives extra = 3 - 1 + 1 = 3 results and reserves
// 2 registers beyond the call's own. With a plain value, `local a, b, c = 1` pushes 1 and fills
// two registers with nil. Surplus expressions give a call 0 results.
void adjust_assign(LexState *ls, int nvars, int nexps, expdesc *e) {
  FuncState *fs = ls->fs;
  int extra = nvars - nexps;
  if (hasmultret(e->k)) {
    extra++;
    if (extra <= 0) extra = 0;
    luaK_setcallreturns(fs, e, extra);
    if (extra > 1) luaK_reserveregs(fs, extra - 1);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      luaK_nil(fs, reg, extra);
    }
  }
}

// numparams is taken before the implicit `arg' local is added, so it excludes it; registers are
// then reserved for every active local, self and arg included.
void code_params(LexState *ls, int nparams, bool dots) {
  FuncState *fs = ls->fs;
  adjustlocalvars(ls, nparams);
  luaX_checklimit(ls, fs->nactvar, MAXPARAMS, "parameters");
  fs->f->numparams = cast(lu_byte, fs->nactvar);
  fs->f->is_vararg = dots;
  if (dots) {
    new_localvarstr(ls, "arg", 0);
    adjustlocalvars(ls, 1);
  }
  luaK_reserveregs(fs, fs->nactvar);
}

void enterblock(FuncState *fs, BlockCnt *bl, bool isbreakable) {
  bl->breaklist = NO_JUMP;
  bl->continuelist = NO_JUMP;
  bl->isbreakable = isbreakable;
  bl->nactvar = fs->nactvar;
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
}

// Locals leave scope, captured ones are closed, and their registers are freed before pending
// breaks are patched to the code after the block; continuelist is left to the loop, which patches
// it itself.
void leaveblock(FuncState *fs) {
  BlockCnt *bl = fs->bl;
  fs->bl = bl->previous;
  removevars(fs->ls, bl->nactvar);
  if (bl->upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

// OP_CLOSURE is followed by one pseudo-instruction per upvalue: MOVE for a local of this function,
// GETUPVAL for one of its own upvalues, giving B as the source. The result is VRELOCABLE because A
// (0 here) is set once the target register is known.
void pushclosure(LexState *ls, FuncState *func, expdesc *v) {
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, Proto *, MAXARG_Bx, "constant table overflow");
  for (int i = oldsize; i < f->sizep; i++) f->p[i] = nullptr;
  f->p[fs->np++] = func->f;
  init_exp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, static_cast<unsigned>(fs->np - 1)));
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = (func->upvalues[i].k == VLOCAL) ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

// The new FuncState becomes current with prev pointing at the enclosing one; each call must be
// paired with close_func, which pops the two stack slots pushed below.
void open_func(LexState *ls, FuncState *fs) {
  lua_State *L = ls->L;
  Proto *f = luaF_newproto(L);
  fs->f = f;
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = 0;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->h = luaH_new(L, 0, 0);
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2;
  // Keep both reachable while they are built.
  luaD_checkstack(L, 2);
  sethvalue(L->top, fs->h);
  L->top++;
  setptvalue(L->top, f);
  L->top++;
}

// A final return is emitted even after an explicit one, then every array is trimmed to exactly
// what was used.
void close_func(LexState *ls) {
  lua_State *L = ls->L;
  FuncState *fs = ls->fs;
  Proto *f = fs->f;
  removevars(ls, 0);
  luaK_codeABC(fs, OP_RETURN, 0, 1, 0);  // the final return
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc, Instruction);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc, int);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk, TObject);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np, Proto *);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars, LocVar);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, f->nups, LuaString *);
  f->sizeupvalues = f->nups;
  ls->fs = fs->prev;
  L->top -= 2;
}

// Bounds the parser's recursion; each call needs a matching leavelevel.
void enterlevel(LexState *ls) {
  if (++ls->nestlevel > LUA_MAXPARSERLEVEL) luaX_syntaxerror(ls, "too many syntax levels");
}

void leavelevel(LexState *ls) { ls->nestlevel--; }

// Expressions --------------------------------------------------------------------------------

void luaY_field(LexState *ls, expdesc *v) {
  // The object is put in a register before the name key is read; this serves both `.' and `:'.
  FuncState *fs = ls->fs;
  expdesc key;
  luaK_exp2anyreg(fs, v);
  next(ls);  // skip the dot or colon
  checkname(ls, &key);
  luaK_indexed(fs, v, &key);
}

void luaY_index(LexState *ls, expdesc *v) {
  next(ls);  // skip the '['
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  check(ls, ']');
}

// The register mark taken on entry is restored at the end, freeing the temporaries of key and
// value once OP_SETTABLE is emitted. The key is turned into an RK operand before the value is
// parsed.
void recfield(LexState *ls, ConsControl *cc) {
  FuncState *fs = ls->fs;
  int reg = fs->freereg;
  expdesc key, val;
  if (ls->t.token == TK_NAME) {
    luaX_checklimit(ls, cc->nh, MAX_INT, "items in a constructor");
    cc->nh++;
    checkname(ls, &key);
  } else {
    luaY_index(ls, &key);
  }
  check(ls, '=');
  int rkkey = luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->info, rkkey, luaK_exp2RK(fs, &val));
  fs->freereg = reg;
}

// Called before each new item: the previous item goes to the next register. After 32 items a flush
// stores them with Bx = na - 1, e.g. 31 after the first 32, and the registers above the table are
// freed.
void closelistfield(FuncState *fs, ConsControl *cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, static_cast<unsigned>(cc->na - 1));
    cc->tostore = 0;
    fs->freereg = cc->t->info + 1;
  }
}

// A trailing call stores all of its results through OP_SETLISTO; any other final item is pushed
// and stored with OP_SETLIST.
void lastlistfield(FuncState *fs, ConsControl *cc) {
  if (cc->tostore == 0) return;
  if (hasmultret(cc->v.k)) {
    luaK_setcallreturns(fs, &cc->v, LUA_MULTRET);
    luaK_codeABx(fs, OP_SETLISTO, cc->t->info, static_cast<unsigned>(cc->na - 1));
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, static_cast<unsigned>(cc->na - 1));
  }
  fs->freereg = cc->t->info + 1;
}

// The item stays in cc->v until the next closelistfield or lastlistfield, so a call in the last
// position can still expand to all its results.
void listfield(LexState *ls, ConsControl *cc) {
  expr(ls, &cc->v);
  luaX_checklimit(ls, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

// A size hint "& numeral" at the head of a constructor.
int sizehint(LexState *ls) {
  next(ls);  // skip '&'
  if (ls->t.token != TK_NUMBER)
    luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "size expected following & (line %d)", ls->linenumber));
  lua_Number n = ls->t.seminfo.r;
  next(ls);
  if (!(n > 0)) return 0;
  return n >= MAX_INT ? MAX_INT : static_cast<int>(n);
}

// OP_NEWTABLE is emitted with zero sizes and patched once the counts are known. The first `&' hint
// gives the hash size, a second one the array size; the larger of count and hint wins. Example: 10
// array items encode as int2fb(10) = 13, decoding to 5 * 2 = 10; 5 hash fields give C = log2(5) +
// 1 = 3, and none give C = 0.
void constructor(LexState *ls, expdesc *t) {
  FuncState *fs = ls->fs;
  int line = ls->linenumber;
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.t = t;
  init_exp(t, VRELOCABLE, pc);
  init_exp(&cc.v, VVOID, 0);
  luaK_exp2nextreg(ls->fs, t);
  check(ls, '{');
  int hashHint = 0, arrayHint = 0;
  if (ls->t.token == '&') {
    hashHint = sizehint(ls);
    if (ls->t.token == '&') arrayHint = sizehint(ls);
  }
  do {
    testnext(ls, ';');
    if (ls->t.token == '}') break;
    closelistfield(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:
        // A name followed by `=' starts a record field; otherwise the name begins a list item, so
        // one token of lookahead decides.
        lookahead(ls);
        if (ls->lookahead.token != '=') listfield(ls, &cc);
        else recfield(ls, &cc);
        break;
      case '[': recfield(ls, &cc); break;
      default: listfield(ls, &cc); break;
    }
  } while (testnext(ls, ',') || testnext(ls, ';'));
  check_match(ls, '}', '{', line);
  lastlistfield(fs, &cc);
  int narray = cc.na > arrayHint ? cc.na : arrayHint;
  int nhash = cc.nh > hashHint ? cc.nh : hashHint;
  if (narray > 0) SETARG_B(fs->f->code[pc], luaO_int2fb(static_cast<unsigned>(narray)));
  SETARG_C(fs->f->code[pc], luaO_log2(static_cast<unsigned>(nhash)) + 1);
}

// `...' must be the last parameter: the loop stops after it. Names are declared at offsets 0, 1,
// ... and activated by code_params.
void parlist(LexState *ls) {
  int nparams = 0;
  bool dots = false;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_DOTS:
          dots = true;
          next(ls);
          break;
        case TK_NAME: new_localvar(ls, str_checkname(ls), nparams++); break;
        default: luaX_syntaxerror(ls, "<name> or `...' expected");
      }
    } while (!dots && testnext(ls, ','));
  }
  code_params(ls, nparams, dots);
}

// self is declared before the parameters, so it takes register 0. close_func runs before
// pushclosure so that ls->fs is the enclosing function again when its OP_CLOSURE is emitted.
void body(LexState *ls, expdesc *e, bool needself, int line) {
  FuncState new_fs;
  open_func(ls, &new_fs);
  new_fs.f->lineDefined = line;
  check(ls, '(');
  if (needself) {
    new_localvarstr(ls, "self", 0);
    adjustlocalvars(ls, 1);
  }
  parlist(ls);
  check(ls, ')');
  chunk(ls);
  check_match(ls, TK_END, TK_FUNCTION, line);
  close_func(ls);
  pushclosure(ls, &new_fs, e);
}

// Every expression but the last is pushed to consecutive registers; the last stays unresolved in v
// so the caller can choose its result count. Returns the count.
int explist1(LexState *ls, expdesc *v) {
  int n = 1;
  expr(ls, v);
  while (testnext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

void funcargs(LexState *ls, expdesc *f) {
  FuncState *fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(':
      // Rejects `(' on a new line: `a = f' followed by a line starting with `(g)' could be a call
      // or a new statement.
      if (line != ls->lastline) luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      next(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        explist1(ls, &args);
        luaK_setcallreturns(fs, &args, LUA_MULTRET);
      }
      check_match(ls, ')', '(', line);
      break;
    case '{': constructor(ls, &args); break;
    case TK_STRING:
      codestring(ls, &args, ls->t.seminfo.ts);
      next(ls);
      break;
    default: luaX_syntaxerror(ls, "function arguments expected");
  }
  int base = f->info;
  int nparams;
  if (hasmultret(args.k)) {
    nparams = LUA_MULTRET;
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    // The arguments occupy the registers from base + 1 up to freereg, the function itself being at
    // base.
    nparams = fs->freereg - (base + 1);
  }
  // B = nparams + 1, so LUA_MULTRET (-1) gives the B == 0 "up to the top" case; C = 2 asks for one
  // result.
  init_exp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  luaK_fixline(fs, line);
  fs->freereg = base + 1;  // the call leaves one result by default
}

void prefixexp(LexState *ls, expdesc *v) {
  switch (ls->t.token) {
    case '(': {
      int line = ls->linenumber;
      next(ls);
      expr(ls, v);
      check_match(ls, ')', '(', line);
      luaK_dischargevars(ls->fs, v);
      return;
    }
    case TK_NAME: singlevar(ls, v, 1); return;
    default: luaX_syntaxerror(ls, "unexpected symbol");
  }
}

// Applies suffixes left to right until none follows, e.g. a.b[c]:d(e)("x").
void primaryexp(LexState *ls, expdesc *v) {
  FuncState *fs = ls->fs;
  prefixexp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.': luaY_field(ls, v); break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        luaY_index(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        next(ls);
        checkname(ls, &key);
        luaK_self(fs, v, &key);
        funcargs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case '{':
        luaK_exp2nextreg(fs, v);
        funcargs(ls, v);
        break;
      default: return;
    }
  }
}

// Literal cases fall out of the switch to consume their token; constructors, functions and primary
// expressions consume their own tokens and return.
void simpleexp(LexState *ls, expdesc *v) {
  switch (ls->t.token) {
    case TK_NUMBER: init_exp(v, VK, luaK_numberK(ls->fs, ls->t.seminfo.r)); break;
    case TK_STRING: codestring(ls, v, ls->t.seminfo.ts); break;
    case TK_WSTRING: init_exp(v, VK, luaK_wstringK(ls->fs, ls->t.seminfo.tws)); break;
    case TK_NIL: init_exp(v, VNIL, 0); break;
    case TK_TRUE: init_exp(v, VTRUE, 0); break;
    case TK_FALSE: init_exp(v, VFALSE, 0); break;
    case '{': constructor(ls, v); return;
    case TK_FUNCTION:
      next(ls);
      body(ls, v, false, ls->linenumber);
      return;
    default: primaryexp(ls, v); return;
  }
  next(ls);
}

UnOpr getunopr(int op) {
  switch (op) {
    case TK_NOT: return OPR_NOT;
    case '-': return OPR_MINUS;
    default: return OPR_NOUNOPR;
  }
}

BinOpr getbinopr(int op) {
  switch (op) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MULT;
    case '/': return OPR_DIV;
    case '&': return OPR_BAND;
    case '|': return OPR_BOR;
    case TK_SHL: return OPR_SHL;
    case TK_SHR: return OPR_SHR;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NOBINOPR;
  }
}

// Indexed by BinOpr, so the rows follow that enum's order. A left value above the right one makes
// an operator right associative: in 2^3^2 the second ^ (left 10) exceeds the limit 9 set by the
// first and binds inside it; `..' works the same way.
const struct {
  lu_byte left;
  lu_byte right;
} priority[] = {
    {6, 6}, {6, 6}, {7, 7}, {7, 7},  // + - * /
    {8, 8}, {8, 8}, {8, 8}, {8, 8},  // & | << >>
    {10, 9}, {5, 4},                 // ^ (right associative), ..
    {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // ~= == < <= > >=
    {2, 2}, {1, 1}                   // and, or
};

// A unary operand keeps only operators whose left priority exceeds 8: -x^2 is -(x^2), while -a*b
// and -a&b apply the minus first.
#define UNARY_PRIORITY 8

// Reads an expression whose operators bind tighter than limit; returns the first operator left.
BinOpr subexpr(LexState *ls, expdesc *v, int limit) {
  enterlevel(ls);
  UnOpr uop = getunopr(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    next(ls);
    subexpr(ls, v, UNARY_PRIORITY);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleexp(ls, v);
  }
  BinOpr op = getbinopr(ls->t.token);
  while (op != OPR_NOBINOPR && priority[op].left > limit) {
    expdesc v2;
    next(ls);
    luaK_infix(ls->fs, op, v);
    BinOpr nextop = subexpr(ls, &v2, priority[op].right);
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leavelevel(ls);
  return op;
}

void expr(LexState *ls, expdesc *v) { subexpr(ls, v, -1); }

// Statements ----------------------------------------------------------------------------------

bool block_follow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS: return true;
    default: return false;
  }
}

void block(LexState *ls) {
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, false);
  chunk(ls);
  leaveblock(fs);
}

// In a multiple assignment, a table or key held in a local that is also assigned is copied first.
void check_conflict(LexState *ls, LHS_assign *lh, expdesc *v) {
  FuncState *fs = ls->fs;
  int extra = fs->freereg;
  bool conflict = false;
  for (; lh; lh = lh->prev) {
    if (lh->v.k == VINDEXED) {
      if (lh->v.info == v->info) {
        conflict = true;
        lh->v.info = extra;
      }
      if (lh->v.aux == v->info) {
        conflict = true;
        lh->v.aux = extra;
      }
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->info, 0);
    luaK_reserveregs(fs, 1);
  }
}

void assignment(LexState *ls, LHS_assign *lh, int nvars) {
  expdesc e;
  // Only variables can be assigned: kinds VLOCAL through VINDEXED.
  check_condition(ls, VLOCAL <= lh->v.k && lh->v.k <= VINDEXED, "syntax error");
  if (testnext(ls, ',')) {
    LHS_assign nv;
    nv.prev = lh;
    primaryexp(ls, &nv.v);
    if (nv.v.k == VLOCAL) check_conflict(ls, lh, &nv.v);
    assignment(ls, &nv, nvars + 1);
  } else {
    check(ls, '=');
    int nexps = explist1(ls, &e);
    if (nexps != nvars) {
      adjust_assign(ls, nvars, nexps, &e);
      // Surplus expressions are still evaluated for their effects; lowering freereg drops their
      // values.
      if (nexps > nvars) ls->fs->freereg -= nexps - nvars;
    } else {
      luaK_setcallreturns(ls->fs, &e, 1);
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
  }
  init_exp(&e, VNONRELOC, ls->fs->freereg - 1);
  luaK_storevar(ls->fs, &lh->v, &e);
}

// A nil literal is turned into false before the test; returns the jump list taken when the
// condition is false.
int cond(LexState *ls) {
  expdesc v;
  expr(ls, &v);
  if (v.k == VNIL) v.k = VFALSE;
  luaK_goiftrue(ls->fs, &v);
  return v.f;
}

// `break [N]' and `continue [N]': find the N-th enclosing loop. Every local left on the way is
// closed, so closures made in the abandoned iteration keep their own variables.
void loopjump(LexState *ls, bool isContinue) {
  FuncState *fs = ls->fs;
  next(ls);
  int level = 1;
  if (ls->t.token == TK_NUMBER) {
    lua_Number n = ls->t.seminfo.r;
    next(ls);  // the numeral is consumed first: errors name the token after it
    if (std::floor(n) != n) luaX_syntaxerror(ls, "loop block number must be integer");
    if (n < 1 || n > MAXLOOPLEVEL) luaX_syntaxerror(ls, "loop block number out of range");
    level = static_cast<int>(n);
  }
  BlockCnt *bl = fs->bl;
  BlockCnt *target = nullptr;
  for (int l = 1; l <= level; l++) {
    while (bl && !bl->isbreakable) bl = bl->previous;
    if (bl == nullptr) luaX_syntaxerror(ls, isContinue ? "no loop to continue" : "no loop to break");
    target = bl;
    bl = bl->previous;
  }
  // Emitted whenever locals lie above the target loop's level, captured or not.
  if (fs->nactvar > target->nactvar) luaK_codeABC(fs, OP_CLOSE, target->nactvar, 0, 0);
  luaK_concat(fs, isContinue ? &target->continuelist : &target->breaklist, luaK_jump(fs));
}

// The condition is parsed before the loop block opens; its false exit is patched past the loop,
// and continue jumps back to the condition.
void whilestat(LexState *ls, int line) {
  FuncState *fs = ls->fs;
  BlockCnt bl;
  next(ls);
  int whileinit = luaK_getlabel(fs);
  int condexit = cond(ls);
  enterblock(fs, &bl, true);
  check(ls, TK_DO);
  block(ls);
  luaK_patchlist(fs, bl.continuelist, whileinit);
  luaK_patchlist(fs, luaK_jump(fs), whileinit);
  check_match(ls, TK_END, TK_WHILE, line);
  leaveblock(fs);
  luaK_patchtohere(fs, condexit);
}

// The body is an inner block already closed when `until' is read. A false condition jumps back to
// the start, and continue goes to the condition.
void repeatstat(LexState *ls, int line) {
  FuncState *fs = ls->fs;
  int repeat_init = luaK_getlabel(fs);
  BlockCnt bl;
  enterblock(fs, &bl, true);
  next(ls);
  block(ls);
  luaK_patchtohere(fs, bl.continuelist);
  check_match(ls, TK_UNTIL, TK_REPEAT, line);
  int flist = cond(ls);
  luaK_patchlist(fs, flist, repeat_init);
  leaveblock(fs);
}

void exp1(LexState *ls) {
  expdesc e;
  expr(ls, &e);
  luaK_exp2nextreg(ls->fs, &e);
}

// Numeric for: hidden index, limit and step in base..base+2; the visible variable is a copy in
// base+3, fresh for every iteration.
void fornum(LexState *ls, LuaString *varname, int line) {
  FuncState *fs = ls->fs;
  int base = fs->freereg;
  new_localvarstr(ls, "(for index)", 0);
  new_localvarstr(ls, "(for limit)", 1);
  new_localvarstr(ls, "(for step)", 2);
  check(ls, '=');
  exp1(ls);
  check(ls, ',');
  exp1(ls);
  if (testnext(ls, ',')) {
    exp1(ls);
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, static_cast<unsigned>(luaK_numberK(fs, 1)));
    luaK_reserveregs(fs, 1);
  }
  luaK_codeABC(fs, OP_SUB, base, base, base + 2);
  int prep = luaK_jump(fs);
  adjustlocalvars(ls, 3);
  BlockCnt bl;
  enterblock(fs, &bl, true);
  check(ls, TK_DO);
  int bodyStart = luaK_getlabel(fs);
  new_localvar(ls, varname, 0);
  // Each iteration starts by copying the hidden index into the visible variable at base + 3, so
  // changing that variable does not affect the count.
  luaK_codeABC(fs, OP_MOVE, base + 3, base, 0);
  luaK_reserveregs(fs, 1);
  adjustlocalvars(ls, 1);
  block(ls);
  luaK_patchtohere(fs, bl.continuelist);
  if (bl.upval) luaK_codeABC(fs, OP_CLOSE, base + 3, 0, 0);
  luaK_patchtohere(fs, prep);
  int endfor = luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, endfor, bodyStart);
  leaveblock(fs);
}

// Generic for: generator and state in base, base+1; the variables from base+2.
void forlist(LexState *ls, LuaString *indexname) {
  FuncState *fs = ls->fs;
  expdesc e;
  int nvars = 0;
  int base = fs->freereg;
  new_localvarstr(ls, "(for generator)", nvars++);
  new_localvarstr(ls, "(for state)", nvars++);
  new_localvar(ls, indexname, nvars++);
  while (testnext(ls, ',')) new_localvar(ls, str_checkname(ls), nvars++);
  check(ls, TK_IN);
  int line = ls->linenumber;
  adjust_assign(ls, 3, explist1(ls, &e), &e);
  luaK_checkstack(fs, 3);
  int prep = luaK_codeAsBx(fs, OP_TFORPREP, base, NO_JUMP);
  adjustlocalvars(ls, 2);
  BlockCnt bl;
  enterblock(fs, &bl, true);
  check(ls, TK_DO);
  luaK_reserveregs(fs, nvars - 3);
  luaK_checkstack(fs, 3);  // room for the iterator call above the variables
  adjustlocalvars(ls, nvars - 2);
  int bodyStart = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, bl.continuelist);
  if (bl.upval) luaK_codeABC(fs, OP_CLOSE, base + 2, 0, 0);
  luaK_patchtohere(fs, prep);
  // C = nvars - 3 names the variables beyond the first named one.
  luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars - 3);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, luaK_jump(fs), bodyStart);
  leaveblock(fs);
}

// This outer block scopes the hidden loop variables; fornum and forlist open the breakable block
// inside it, whose leaveblock patches the breaks.
void forstat(LexState *ls, int line) {
  FuncState *fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, false);  // scope of the hidden variables
  next(ls);
  LuaString *varname = str_checkname(ls);
  switch (ls->t.token) {
    case '=': fornum(ls, varname, line); break;
    case ',':
    case TK_IN: forlist(ls, varname); break;
    default: luaX_syntaxerror(ls, "`=' or `in' expected");
  }
  check_match(ls, TK_END, TK_FOR, line);
  leaveblock(fs);
}

int test_then_block(LexState *ls) {
  next(ls);
  int flist = cond(ls);
  check(ls, TK_THEN);
  block(ls);
  return flist;
}

// Every branch but the last ends with a jump into escapelist, and each false list is patched to
// the next elseif or else. Without else the last false list joins escapelist, all patched to the
// code after `end'.
void ifstat(LexState *ls, int line) {
  FuncState *fs = ls->fs;
  int escapelist = NO_JUMP;
  int flist = test_then_block(ls);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, flist);
    flist = test_then_block(ls);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, flist);
    next(ls);
    block(ls);
  } else {
    luaK_concat(fs, &escapelist, flist);
  }
  luaK_patchtohere(fs, escapelist);
  check_match(ls, TK_END, TK_IF, line);
}

// The variable is active before the body is parsed, so the function can call itself through it.
void localfunc(LexState *ls) {
  FuncState *fs = ls->fs;
  expdesc v, b;
  new_localvar(ls, str_checkname(ls), 0);
  init_exp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  adjustlocalvars(ls, 1);
  body(ls, &b, false, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  getlocvar(fs, fs->nactvar - 1).startpc = fs->pc;  // debug information only sees it now
}

// Variables are activated only after the expressions, so `local a = a' reads the outer a.
void localstat(LexState *ls) {
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    new_localvar(ls, str_checkname(ls), nvars++);
  } while (testnext(ls, ','));
  if (testnext(ls, '=')) {
    nexps = explist1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  adjust_assign(ls, nvars, nexps, &e);
  adjustlocalvars(ls, nvars);
}

// `function a.b:c()' walks a, then .b, then :c and reports that an implicit self parameter is
// needed.
bool funcname(LexState *ls, expdesc *v) {
  bool needself = false;
  singlevar(ls, v, 1);
  while (ls->t.token == '.') luaY_field(ls, v);
  if (ls->t.token == ':') {
    needself = true;
    luaY_field(ls, v);
  }
  return needself;
}

void funcstat(LexState *ls, int line) {
  expdesc v, b;
  next(ls);
  bool needself = funcname(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  luaK_fixline(ls->fs, line);
}

void exprstat(LexState *ls) {
  FuncState *fs = ls->fs;
  LHS_assign v;
  primaryexp(ls, &v.v);
  if (v.v.k == VCALL) {
    // C = 1 asks the call for no results.
    SETARG_C(getcode(fs, &v.v), 1);  // a call statement uses no results
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

// A single call, `return f(x)', becomes a tail call. A lone non-call value returns from whatever
// register holds it; otherwise values start at nactvar, the first register above the locals, since
// chunk resets freereg there after each statement. B = nret + 1.
void retstat(LexState *ls) {
  FuncState *fs = ls->fs;
  expdesc e;
  int first, nret;
  next(ls);
  if (block_follow(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = explist1(ls, &e);
    if (e.k == VCALL) {
      luaK_setcallreturns(fs, &e, LUA_MULTRET);
      if (nret == 1) {
        SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
      }
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e);
      first = fs->nactvar;
    }
  }
  luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0);
}

// Returns whether the statement must be the last of its block.
bool statement(LexState *ls) {
  int line = ls->linenumber;
  switch (ls->t.token) {
    case TK_IF: ifstat(ls, line); return false;
    case TK_WHILE: whilestat(ls, line); return false;
    case TK_DO:
      next(ls);
      block(ls);
      check_match(ls, TK_END, TK_DO, line);
      return false;
    case TK_FOR: forstat(ls, line); return false;
    case TK_REPEAT: repeatstat(ls, line); return false;
    case TK_FUNCTION: funcstat(ls, line); return false;
    case TK_LOCAL:
      next(ls);
      if (testnext(ls, TK_FUNCTION)) localfunc(ls);
      else localstat(ls);
      return false;
    case TK_RETURN: retstat(ls); return true;
    case TK_BREAK: loopjump(ls, false); return true;
    case TK_CONTINUE: loopjump(ls, true); return true;
    default: exprstat(ls); return false;
  }
}

void chunk(LexState *ls) {
  bool islast = false;
  enterlevel(ls);
  while (!islast && !block_follow(ls->t.token)) {
    islast = statement(ls);
    testnext(ls, ';');
    // Frees every temporary register of the statement just parsed.
    ls->fs->freereg = ls->fs->nactvar;
  }
  leavelevel(ls);
}

}  // namespace

// The main chunk is not vararg and must consume all input; close_func pops the stack slots that
// kept the prototype reachable, so the returned one is no longer on the stack.
Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  luaX_setinput(L, &lexstate, z, luaS_new(L, zname(z)));
  open_func(&lexstate, &funcstate);
  funcstate.f->is_vararg = 0;
  next(&lexstate);
  chunk(&lexstate);
  check_condition(&lexstate, lexstate.t.token == TK_EOS, "`<eof>' expected");
  close_func(&lexstate);
  return funcstate.f;
}

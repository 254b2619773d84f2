#include "framework/script/lua/lvm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/ltruncate.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"
#include "framework/script/lua/ltm.h"

#define MAXTAGLOOP 100

// The slow paths stay out of the interpreter loop, so that its state keeps the registers.
#if defined(__GNUC__)
#define LUA_NOINLINE __attribute__((noinline))
#else
#define LUA_NOINLINE
#endif

LUA_NOINLINE const TObject *luaV_tonumber(const TObject *obj, TObject *n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(wsvalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  return nullptr;
}

int luaV_tostring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int len = lua_number2str(s, nvalue(obj));
  setsvalue2s(obj, luaS_newlstr(L, s, static_cast<size_t>(len)));
  return 1;
}

int luaV_towstring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  lua_number2str(s, nvalue(obj));
  lu_wchar units[32];
  size_t n = strlen(s);
  for (size_t i = 0; i < n; i++) units[i] = static_cast<unsigned char>(s[i]);
  setwsvalue(obj, luaS_newlwstr(L, units, n));
  return 1;
}

namespace {

// Calls f(p1, p2) and stores its one result in the slot at offset res.
LUA_NOINLINE void callTMres(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2, ptrdiff_t res) {
  TObject fc, a, b;
  setobj(&fc, f);
  setobj(&a, p1);
  setobj(&b, p2);
  luaD_checkstack(L, 3);
  setobj2s(L->top, &fc);
  setobj2s(L->top + 1, &a);
  setobj2s(L->top + 2, &b);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  L->top--;
  setobj(restorestack(L, res), L->top);
}

void callTM(lua_State *L, const TObject *f, const TObject *p1, const TObject *p2, const TObject *p3) {
  TObject fc, a, b, c;
  setobj(&fc, f);
  setobj(&a, p1);
  setobj(&b, p2);
  setobj(&c, p3);
  luaD_checkstack(L, 4);
  setobj2s(L->top, &fc);
  setobj2s(L->top + 1, &a);
  setobj2s(L->top + 2, &b);
  setobj2s(L->top + 3, &c);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

}  // namespace

void luaV_gettable(lua_State *L, const TObject *t, const TObject *key, StkId val) {
  ptrdiff_t res = savestack(L, val);
  TObject current, k;
  setobj(&current, t);
  setobj(&k, key);
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject *tm;
    if (ttistable(&current)) {
      Table *h = hvalue(&current);
      const TObject *v = luaH_get(h, &k);
      if (!ttisnil(v) || h->metatable == nullptr || (tm = fasttm(L, h->metatable, TM_INDEX)) == nullptr) {
        setobj2s(restorestack(L, res), v);
        return;
      }
    } else {
      tm = luaT_gettmbyobj(L, &current, TM_INDEX);
      if (ttisnil(tm)) {
        // No handler: a value with a metatable is read from the metatable itself.
        Table *mt = luaT_metatableof(L, &current);
        if (mt == nullptr) luaG_typeerror(L, t, "index");
        TObject next;
        sethvalue(&next, mt);
        tm = &next;
        setobj(&current, tm);
        continue;
      }
    }
    if (ttisfunction(tm)) {
      callTMres(L, tm, &current, &k, res);
      return;
    }
    TObject next;
    setobj(&next, tm);
    setobj(&current, &next);
  }
  luaG_runerror(L, "loop in gettable");
}

void luaV_settable(lua_State *L, const TObject *t, const TObject *key, const TObject *val) {
  TObject current, k, v;
  setobj(&current, t);
  setobj(&k, key);
  setobj(&v, val);
  for (int loop = 0; loop < MAXTAGLOOP; loop++) {
    const TObject *tm;
    if (ttistable(&current)) {
      Table *h = hvalue(&current);
      TObject *oldval = const_cast<TObject *>(luaH_get(h, &k));
      if (!ttisnil(oldval)) {
        setobj2t(oldval, &v);
        return;
      }
      if (h->metatable == nullptr || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == nullptr) {
        setobj2t(luaH_set(L, h, &k), &v);
        return;
      }
    } else {
      tm = luaT_gettmbyobj(L, &current, TM_NEWINDEX);
      if (ttisnil(tm)) luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, &current, &k, &v);
      return;
    }
    TObject next;
    setobj(&next, tm);
    setobj(&current, &next);
  }
  luaG_runerror(L, "loop in settable");
}

namespace {

LUA_NOINLINE bool call_binTM(lua_State *L, const TObject *p1, const TObject *p2, StkId res, TMS event) {
  const TObject *tm = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return false;
  callTMres(L, tm, p1, p2, savestack(L, res));
  return true;
}

const TObject *get_compTM(lua_State *L, Table *mt1, Table *mt2, TMS event) {
  const TObject *tm1 = mt1 ? fasttm(L, mt1, event) : nullptr;
  if (tm1 == nullptr) return nullptr;
  if (mt1 == mt2) return tm1;
  const TObject *tm2 = mt2 ? fasttm(L, mt2, event) : nullptr;
  if (tm2 == nullptr) return nullptr;
  if (luaO_rawequalObj(tm1, tm2)) return tm1;
  return nullptr;
}

int call_orderTM(lua_State *L, const TObject *p1, const TObject *p2, TMS event) {
  const TObject *tm1 = luaT_gettmbyobj(L, p1, event);
  if (ttisnil(tm1)) return -1;
  const TObject *tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  callTMres(L, tm1, p1, p2, savestack(L, L->top));
  return !l_isfalse(L->top);
}

// Compares with strcoll, piece by piece, so embedded zeros count.
int l_strcmp(const LuaString *ls, const LuaString *rs) {
  const char *l = getstr(ls);
  size_t ll = ls->len;
  const char *r = getstr(rs);
  size_t lr = rs->len;
  for (;;) {
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    size_t len = strlen(l);
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

LUA_NOINLINE int luaV_lessequal(lua_State *L, const TObject *l, const TObject *r) {
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  int res = call_orderTM(L, l, r, TM_LE);
  if (res != -1) return res;
  res = call_orderTM(L, r, l, TM_LT);
  if (res != -1) return !res;
  luaG_ordererror(L, l, r);
}

// Bit operands: the low 32 bits of the number truncated to an integer.
uint32_t toBits(lua_Number n) { return static_cast<uint32_t>(luaI_truncate64(n)); }

LUA_NOINLINE void Arith(lua_State *L, StkId ra, const TObject *rb, const TObject *rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != nullptr && (c = luaV_tonumber(rc, &tempc)) != nullptr) {
    switch (op) {
      case TM_ADD: setnvalue(ra, nvalue(b) + nvalue(c)); break;
      case TM_SUB: setnvalue(ra, nvalue(b) - nvalue(c)); break;
      case TM_MUL: setnvalue(ra, nvalue(b) * nvalue(c)); break;
      case TM_DIV: setnvalue(ra, nvalue(b) / nvalue(c)); break;
      case TM_POW: {
        // Operands that only convert to numbers go to the global "__pow" function.
        TObject key;
        setsvalue(&key, luaS_newliteral(L, "__pow"));
        const TObject *f = ttistable(gt(L)) ? luaH_getstr(hvalue(gt(L)), tsvalue(&key)) : &luaO_nilobject;
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        callTMres(L, f, b, c, savestack(L, ra));
        break;
      }
      default: break;
    }
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

bool isWideOrNumber(const TObject *o) { return ttiswstring(o) || ttisnumber(o); }

bool isNarrowOrNumber(const TObject *o) { return ttisstring(o) || ttisnumber(o); }

// The length of a narrow piece of a join: a string's, or a number's text (formatted into digits).
size_t pieceLength(const TObject *o, char digits[32]) {
  if (ttisstring(o)) return tsvalue(o)->len;
  return static_cast<size_t>(lua_number2str(digits, nvalue(o)));
}

// Joins the run of wide strings (numbers widened) ending at top-1; returns how many were joined.
int concatWide(lua_State *L, StkId top, int total) {
  int n = 0;
  size_t tl = 0;
  while (n < total && isWideOrNumber(top - n - 1)) {
    luaV_towstring(L, top - n - 1);
    size_t l = twsvalue(top - n - 1)->len;
    if (l >= MAX_SIZET / 2 - tl) luaG_runerror(L, "string size overflow");
    tl += l;
    n++;
  }
  lu_wchar *buffer = reinterpret_cast<lu_wchar *>(luaZ_openspace(L, &G(L)->buff, (tl + 1) * sizeof(lu_wchar)));
  tl = 0;
  for (int i = n; i > 0; i--) {
    TWString *piece = twsvalue(top - i);
    if (piece->len) memcpy(buffer + tl, getwstr(piece), piece->len * sizeof(lu_wchar));
    tl += piece->len;
  }
  setwsvalue(top - n, luaS_newlwstr(L, buffer, tl));
  return n;
}

}  // namespace

int luaV_lessthan(lua_State *L, const TObject *l, const TObject *r) {
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return l_strcmp(tsvalue(l), tsvalue(r)) < 0;
  int res = call_orderTM(L, l, r, TM_LT);
  if (res != -1) return res;
  luaG_ordererror(L, l, r);
}

int luaV_equalval(lua_State *L, const TObject *t1, const TObject *t2) {
  const TObject *tm;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA:
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default: return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == nullptr) return 0;
  callTMres(L, tm, t1, t2, savestack(L, L->top));
  return !l_isfalse(L->top);
}

void luaV_concat(lua_State *L, int total, int last) {
  bool wide = false;
  for (StkId p = L->base + last; p > L->base + last - total; p--) {
    if (ttisstring(p) || ttiswstring(p)) {
      wide = ttiswstring(p);
      break;
    }
  }
  do {
    StkId top = L->base + last + 1;
    int n = 2;
    if (wide) {
      if (!isWideOrNumber(top - 2) || !isWideOrNumber(top - 1)) {
        if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
      } else {
        n = concatWide(L, top, total);
      }
    } else if (!isNarrowOrNumber(top - 2) || !isNarrowOrNumber(top - 1)) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
    } else if (ttisstring(top - 1) && tsvalue(top - 1)->len == 0) {
      tostring(L, top - 2);
    } else {
      // Numbers are formatted straight into the joined text; their own text is never made a
      // string, since the slots above the result are dead once the join is done.
      char digits[32];
      size_t tl = pieceLength(top - 1, digits);
      for (n = 1; n < total && isNarrowOrNumber(top - n - 1); n++) {
        size_t l = pieceLength(top - n - 1, digits);
        if (l >= MAX_SIZET - tl) luaG_runerror(L, "string size overflow");
        tl += l;
      }
      char *buffer = luaZ_openspace(L, &G(L)->buff, tl);
      tl = 0;
      for (int i = n; i > 0; i--) {
        StkId piece = top - i;
        if (ttisstring(piece)) {
          size_t l = tsvalue(piece)->len;
          memcpy(buffer + tl, svalue(piece), l);
          tl += l;
        } else {
          size_t l = static_cast<size_t>(lua_number2str(digits, nvalue(piece)));
          memcpy(buffer + tl, digits, l);
          tl += l;
        }
      }
      setsvalue2s(top - n, luaS_newlstr(L, buffer, tl));
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// The interpreter loop ----------------------------------------------------------------------

namespace {

// The array slot for a number key, or null when the key is not in the array part.
inline TObject *arraySlot(Table *h, const TObject *key) {
  lua_Number n = nvalue(key);
  // The range comes first: a number outside int's range has no defined conversion.
  if (!(n >= 1 && n <= h->sizearray)) return nullptr;
  int k = static_cast<int>(n);
  if (static_cast<lua_Number>(k) != n) return nullptr;
  return &h->array[k - 1];
}

// Chains of __index tables longer than this go the full way, which counts them against its limit.
constexpr int kShortChain = 4;

// Reads key from h and, while it is absent, from the __index tables of the metatables on the way:
// fields, globals and methods found through a class chain. Gives null where the full path of
// luaV_gettable must decide (an __index function, a value that is not a table, a long chain); a
// raw read has no side effects, so that path may start again from h.
inline const TObject *chainGet(lua_State *L, Table *h, const TObject *key) {
  for (int depth = 0; depth < kShortChain; depth++) {
    const TObject *v = ttisstring(key) ? luaH_getstr(h, tsvalue(key)) : luaH_get(h, key);
    if (!ttisnil(v)) return v;
    const TObject *tm;
    if (h->metatable == nullptr || (tm = fasttm(L, h->metatable, TM_INDEX)) == nullptr) return v;
    if (!ttistable(tm)) return nullptr;
    h = hvalue(tm);
  }
  return nullptr;
}

// The slot of a key that h already holds with a value, where an assignment needs no metamethod
// and no new key; null otherwise.
inline TObject *presentSlot(Table *h, const TObject *key) {
  TObject *slot;
  if (ttisnumber(key)) {
    slot = arraySlot(h, key);
  } else if (ttisstring(key)) {
    slot = const_cast<TObject *>(luaH_getstr(h, tsvalue(key)));
  } else {
    return nullptr;
  }
  return (slot == nullptr || ttisnil(slot)) ? nullptr : slot;
}

// A numeric for step whose limit or step is not a number (a numeral string converts): checks the
// three values, steps the index and tells whether the loop goes on.
LUA_NOINLINE bool forStepSlow(lua_State *L, StkId ra) {
  TObject stepObj, limitObj;
  const TObject *plimit = ra + 1;
  const TObject *pstep = ra + 2;
  if (!ttisnumber(ra)) luaG_runerror(L, "`for' initial value must be a number");
  if (!tonumber(plimit, &limitObj)) luaG_runerror(L, "`for' limit must be a number");
  if (!tonumber(pstep, &stepObj)) luaG_runerror(L, "`for' step must be a number");
  lua_Number step = nvalue(pstep);
  lua_Number idx = nvalue(ra) + step;
  lua_Number limit = nvalue(plimit);
  if (!(step > 0 ? idx <= limit : idx >= limit)) return false;
  chgnvalue(ra, idx);
  return true;
}

// Unary minus of a value that is not a number: a numeral string converts, others go to __unm.
LUA_NOINLINE void negateSlow(lua_State *L, StkId ra, const TObject *rb) {
  TObject temp;
  const TObject *n = rb;
  if (tonumber(n, &temp)) {
    setnvalue(ra, -nvalue(n));
  } else if (!call_binTM(L, rb, rb, ra, TM_UNM)) {
    luaG_aritherror(L, rb, rb);
  }
}

// Count and line hooks, run before the instruction at pc.
void traceexec(lua_State *L, const Instruction *pc) {
  CallInfo *ci = L->ci;
  ci->savedpc = pc + 1;  // the hook sees pc as the current instruction
  lu_byte mask = L->hookmask;
  if ((mask & LUA_MASKCOUNT) && --L->hookcount == 0) {
    L->hookcount = L->basehookcount;
    luaD_callhook(L, LUA_HOOKCOUNT, -1);
    ci = L->ci;
  }
  if (mask & LUA_MASKLINE) {
    const Proto *p = ci_func(ci)->l.p;
    int npc = static_cast<int>(pc - p->code);
    int newline = getline(p, npc);
    // A new line, or a jump back to the start of a loop on the same line.
    if (ci->lasthookpc < 0 || npc <= ci->lasthookpc || newline != getline(p, ci->lasthookpc)) {
      ci->lasthookpc = npc;
      luaD_callhook(L, LUA_HOOKLINE, newline);
    } else {
      ci->lasthookpc = npc;
    }
  }
}

}  // namespace

#define RA(i) (base + GETARG_A(i))
#define RB(i) (base + GETARG_B(i))
#define RKB(i) (ISK(GETARG_B(i)) ? k + INDEXK(GETARG_B(i)) : base + GETARG_B(i))
#define RKC(i) (ISK(GETARG_C(i)) ? k + INDEXK(GETARG_C(i)) : base + GETARG_C(i))
#define KBx(i) (k + GETARG_Bx(i))

#define dojump(pc, i) ((pc) += (i))

// After a test comes its jump. With no line or count hook to see the jump as an instruction of its
// own, a test that does not skip it takes it at once.
#define testjump(skip)                                          \
  {                                                             \
    if (skip) {                                                 \
      pc++;                                                     \
    } else if (!(L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT))) { \
      dojump(pc, GETARG_sBx(*pc) + 1);                          \
    }                                                           \
  }

// The frame's position is written back only where something may look at it: before a call, a
// hook, an error or anything else that may run script code or read the debug information.
#define savepc() (L->ci->savedpc = pc)

// Around anything that may run script code or move the stack: the position goes out first, and
// base is read again after. (The frame's record is always read through L->ci: the records may be
// reallocated by a call, and a register is worth more to pc.)
#define Protect(x) \
  {                \
    savepc();      \
    x;             \
    base = L->base; \
  }

// Dispatch: a table of label addresses where the compiler has them, a switch elsewhere.
#if defined(__GNUC__) && !defined(LUA_PORTABLE_DISPATCH)
#define LUA_LABEL_DISPATCH 1
#else
#define LUA_LABEL_DISPATCH 0
#endif

// A count hook alone (the host sets one on every state) costs a decrement until it is due.
#define vmfetch()                                                   \
  {                                                                 \
    if (L->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) {             \
      if (L->hookmask == LUA_MASKCOUNT && L->hookcount > 1) {       \
        L->hookcount--;                                             \
      } else {                                                      \
        Protect(traceexec(L, pc));                                  \
      }                                                             \
    }                                                               \
    i = *pc++;                                                      \
  }

// The bit instructions take numbers only; x and y are the operands' low 32 bits.
#define bitInstruction(expr)                      \
  StkId ra = RA(i);                               \
  TObject *rb = RKB(i), *rc = RKC(i);             \
  if (!ttisnumber(rb) || !ttisnumber(rc)) {       \
    savepc();                                     \
    luaG_aritherror(L, rb, rc);                   \
  }                                               \
  uint32_t x = toBits(nvalue(rb)), y = toBits(nvalue(rc)); \
  setnvalue(ra, static_cast<lua_Number>(static_cast<uint32_t>(expr)));

#if LUA_LABEL_DISPATCH
#define vmdispatch(o) goto *dispatchTable[o];
#define vmcase(l) L_##l:
#define vmbreak         \
  {                     \
    vmfetch();          \
    vmdispatch(GET_OPCODE(i)); \
  }
#else
#define vmdispatch(o) switch (o)
#define vmcase(l) case l:
#define vmbreak break
#endif

void luaV_execute(lua_State *L) {
#if LUA_LABEL_DISPATCH
  // One entry per value of the 6-bit opcode field; values past the last opcode (which the code
  // checker refuses) do nothing, as the switch does.
  static const void *const dispatchTable[1 << SIZE_OP] = {
      &&L_OP_MOVE, &&L_OP_LOADK, &&L_OP_LOADBOOL, &&L_OP_LOADNIL, &&L_OP_GETUPVAL, &&L_OP_GETGLOBAL,
      &&L_OP_GETTABLE, &&L_OP_SETGLOBAL, &&L_OP_SETUPVAL, &&L_OP_SETTABLE, &&L_OP_NEWTABLE, &&L_OP_SELF,
      &&L_OP_ADD, &&L_OP_SUB, &&L_OP_MUL, &&L_OP_DIV, &&L_OP_BAND, &&L_OP_BOR, &&L_OP_SHL, &&L_OP_SHR,
      &&L_OP_POW, &&L_OP_UNM, &&L_OP_NOT, &&L_OP_CONCAT, &&L_OP_JMP, &&L_OP_EQ, &&L_OP_LT, &&L_OP_LE,
      &&L_OP_TEST, &&L_OP_CALL, &&L_OP_TAILCALL, &&L_OP_RETURN, &&L_OP_FORLOOP, &&L_OP_TFORLOOP,
      &&L_OP_TFORPREP, &&L_OP_SETLIST, &&L_OP_SETLISTO, &&L_OP_CLOSE, &&L_OP_CLOSURE,
      &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid,
      &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid,
      &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid,
      &&L_invalid, &&L_invalid, &&L_invalid, &&L_invalid};
  static_assert(NUM_OPCODES == 39, "the dispatch table lists every opcode in order");
#endif
  LClosure *cl;
  TObject *k;
  const Instruction *pc;
  StkId base;
  Instruction i;
newframe:
  cl = &clvalue(L->ci->func)->l;
  k = cl->p->k;
  pc = L->ci->savedpc;
  base = L->base;
  for (;;) {
    vmfetch();
    vmdispatch(GET_OPCODE(i)) {
      vmcase(OP_MOVE) {
        StkId ra = RA(i);
        setobjs2s(ra, RB(i));
        vmbreak;
      }
      vmcase(OP_LOADK) {
        StkId ra = RA(i);
        setobj2s(ra, KBx(i));
        vmbreak;
      }
      vmcase(OP_LOADBOOL) {
        StkId ra = RA(i);
        setbvalue(ra, GETARG_B(i));
        if (GETARG_C(i)) pc++;
        vmbreak;
      }
      vmcase(OP_LOADNIL) {
        StkId ra = RA(i);
        TObject *rb = RB(i);
        do {
          setnilvalue(rb--);
        } while (rb >= ra);
        vmbreak;
      }
      vmcase(OP_GETUPVAL) {
        StkId ra = RA(i);
        setobj2s(ra, cl->upvals[GETARG_B(i)]->v);
        vmbreak;
      }
      vmcase(OP_GETGLOBAL) {
        StkId ra = RA(i);
        TObject *rb = KBx(i);
        if (ttistable(&cl->g)) {
          const TObject *v = chainGet(L, hvalue(&cl->g), rb);
          if (v != nullptr) {
            setobj2s(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, &cl->g, rb, ra));
        vmbreak;
      }
      vmcase(OP_GETTABLE) {
        StkId ra = RA(i);
        StkId rb = RB(i);
        TObject *rc = RKC(i);
        if (ttistable(rb)) {
          const TObject *v = ttisnumber(rc) ? arraySlot(hvalue(rb), rc) : nullptr;
          if (v == nullptr || ttisnil(v)) v = chainGet(L, hvalue(rb), rc);
          if (v != nullptr) {
            setobj2s(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, rb, rc, ra));
        vmbreak;
      }
      vmcase(OP_SETGLOBAL) {
        StkId ra = RA(i);
        TObject *rb = KBx(i);
        if (ttistable(&cl->g)) {
          TObject *slot = presentSlot(hvalue(&cl->g), rb);
          if (slot != nullptr) {
            setobj2t(slot, ra);
            vmbreak;
          }
        }
        Protect(luaV_settable(L, &cl->g, rb, ra));
        vmbreak;
      }
      vmcase(OP_SETUPVAL) {
        StkId ra = RA(i);
        UpVal *uv = cl->upvals[GETARG_B(i)];
        setobj(uv->v, ra);
        vmbreak;
      }
      vmcase(OP_SETTABLE) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttistable(ra)) {
          Table *h = hvalue(ra);
          TObject *slot = presentSlot(h, rb);
          if (slot == nullptr && ttisnumber(rb)) {
            // An empty array slot may still have a __newindex handler to consult.
            slot = arraySlot(h, rb);
            if (slot != nullptr && h->metatable != nullptr && fasttm(L, h->metatable, TM_NEWINDEX) != nullptr)
              slot = nullptr;
          }
          if (slot != nullptr) {
            setobj2t(slot, rc);
            vmbreak;
          }
        }
        Protect(luaV_settable(L, ra, rb, rc));
        vmbreak;
      }
      vmcase(OP_NEWTABLE) {
        StkId ra = RA(i);
        int b = GETARG_B(i);
        b = fb2int(b);
        savepc();  // a size hint beyond any table is an error
        sethvalue(ra, luaH_new(L, b, GETARG_C(i)));
        Protect(luaC_checkGC(L));
        vmbreak;
      }
      vmcase(OP_SELF) {
        StkId ra = RA(i);
        StkId rb = RB(i);
        TObject *rc = RKC(i);
        setobjs2s(ra + 1, rb);
        if (ttistable(ra + 1)) {
          const TObject *v = chainGet(L, hvalue(ra + 1), rc);
          if (v != nullptr) {
            setobj2s(ra, v);
            vmbreak;
          }
        }
        Protect(luaV_gettable(L, ra + 1, rc, ra));
        vmbreak;
      }
      vmcase(OP_ADD) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          setnvalue(ra, nvalue(rb) + nvalue(rc));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_ADD));
        }
        vmbreak;
      }
      vmcase(OP_SUB) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          setnvalue(ra, nvalue(rb) - nvalue(rc));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_SUB));
        }
        vmbreak;
      }
      vmcase(OP_MUL) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          setnvalue(ra, nvalue(rb) * nvalue(rc));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_MUL));
        }
        vmbreak;
      }
      vmcase(OP_DIV) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          setnvalue(ra, nvalue(rb) / nvalue(rc));
        } else {
          Protect(Arith(L, ra, rb, rc, TM_DIV));
        }
        vmbreak;
      }
      vmcase(OP_BAND) {
        bitInstruction(x & y);
        vmbreak;
      }
      vmcase(OP_BOR) {
        bitInstruction(x | y);
        vmbreak;
      }
      vmcase(OP_SHL) {
        bitInstruction(x << (y & 31));
        vmbreak;
      }
      vmcase(OP_SHR) {
        bitInstruction(x >> (y & 31));
        vmbreak;
      }
      vmcase(OP_POW) {
        StkId ra = RA(i);
        TObject *rb = RKB(i), *rc = RKC(i);
        if (ttisnumber(rb) && ttisnumber(rc)) {
          setnvalue(ra, static_cast<lua_Number>(toBits(nvalue(rb)) ^ toBits(nvalue(rc))));  // exclusive or
        } else {
          Protect(Arith(L, ra, rb, rc, TM_POW));
        }
        vmbreak;
      }
      vmcase(OP_UNM) {
        StkId ra = RA(i);
        const TObject *rb = RB(i);
        if (ttisnumber(rb)) {
          setnvalue(ra, -nvalue(rb));
        } else {
          Protect(negateSlow(L, ra, RB(i)));
        }
        vmbreak;
      }
      vmcase(OP_NOT) {
        StkId ra = RA(i);
        int res = l_isfalse(RB(i));
        setbvalue(ra, res);
        vmbreak;
      }
      vmcase(OP_CONCAT) {
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        Protect(luaV_concat(L, c - b + 1, c); luaC_checkGC(L));
        setobjs2s(RA(i), base + b);
        vmbreak;
      }
      vmcase(OP_JMP) {
        dojump(pc, GETARG_sBx(i));
        vmbreak;
      }
      vmcase(OP_EQ) {
        TObject *rb = RKB(i), *rc = RKC(i);
        int res;
        if (ttype(rb) != ttype(rc)) {
          res = 0;
        } else if (ttisnumber(rb)) {
          res = nvalue(rb) == nvalue(rc);
        } else if (ttisstring(rb)) {
          res = tsvalue(rb) == tsvalue(rc);  // strings are interned
        } else {
          Protect(res = luaV_equalval(L, rb, rc));
        }
        testjump(res != GETARG_A(i));
        vmbreak;
      }
      vmcase(OP_LT) {
        TObject *rb = RKB(i), *rc = RKC(i);
        int res;
        if (ttisnumber(rb) && ttisnumber(rc)) {
          res = nvalue(rb) < nvalue(rc);
        } else {
          Protect(res = luaV_lessthan(L, rb, rc));
        }
        testjump(res != GETARG_A(i));
        vmbreak;
      }
      vmcase(OP_LE) {
        TObject *rb = RKB(i), *rc = RKC(i);
        int res;
        if (ttisnumber(rb) && ttisnumber(rc)) {
          res = nvalue(rb) <= nvalue(rc);
        } else {
          Protect(res = luaV_lessequal(L, rb, rc));
        }
        testjump(res != GETARG_A(i));
        vmbreak;
      }
      vmcase(OP_TEST) {
        StkId ra = RA(i);
        TObject *rb = RB(i);
        bool skip = l_isfalse(rb) == GETARG_C(i);
        if (!skip) setobjs2s(ra, rb);
        testjump(skip);
        vmbreak;
      }
      vmcase(OP_CALL) {
        StkId ra = RA(i);
        int b = GETARG_B(i);
        int nresults = GETARG_C(i) - 1;
        if (b != 0) L->top = ra + b;
        savepc();
        if (ttisfunction(ra) && !clvalue(ra)->c.isC) {
          // A script function calling a script function: the new frame is set up here, as
          // luaD_precall would, unless that needs more than the frame itself (varargs, a call
          // hook, a larger stack or more call records).
          Proto *p = clvalue(ra)->l.p;
          if (!p->is_vararg && !(L->hookmask & LUA_MASKCALL) && L->ci + 1 != L->end_ci &&
              (char *)L->stack_last - (char *)L->top > p->maxstacksize * (int)sizeof(TObject)) {
            CallInfo *callee = ++L->ci;
            StkId calleeBase = ra + 1;
            callee->func = ra;
            L->base = callee->base = calleeBase;
            callee->top = calleeBase + p->maxstacksize;
            callee->savedpc = p->code;
            callee->tailcalls = 0;
            callee->state = 0;
            callee->nresults = nresults;
            callee->lasthookpc = -1;
            StkId top = L->top;
            StkId firstFree = calleeBase + p->numparams;
            if (top > firstFree) top = firstFree;  // surplus arguments are dropped
            for (StkId frameTop = callee->top; top < frameTop; top++) setnilvalue(top);
            L->top = top;
            // Run the callee straight on with what is at hand, as newframe would read it back.
            cl = &clvalue(ra)->l;
            k = p->k;
            pc = p->code;
            base = calleeBase;
            vmbreak;
          }
        } else if (ttisfunction(ra) && !(L->hookmask & LUA_MASKCALL) && L->ci + 1 != L->end_ci &&
                   (char *)L->stack_last - (char *)L->top > LUA_MINSTACK * (int)sizeof(TObject)) {
          // A host function, called as luaD_precall would when that needs nothing more.
          CallInfo *callee = ++L->ci;
          callee->func = ra;
          L->base = callee->base = ra + 1;
          callee->top = L->top + LUA_MINSTACK;
          callee->state = CI_C;
          callee->nresults = nresults;
          callee->savedpc = nullptr;
          callee->tailcalls = 0;
          callee->lasthookpc = -1;
          int n = (*clvalue(ra)->c.f)(L);
          if (n < 0) {
            L->ci->state |= CI_YIELD;
            return;
          }
          luaD_poscall(L, nresults, L->top - n);
          base = L->base;
          if (nresults >= 0) L->top = L->ci->top;
          vmbreak;
        }
        if (luaD_precall(L, ra, nresults) != nullptr) goto newframe;
        if (L->ci->state & CI_YIELD) return;
        base = L->base;
        if (nresults >= 0) L->top = L->ci->top;
        vmbreak;
      }
      vmcase(OP_TAILCALL) {
        StkId ra = RA(i);
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b;
        savepc();
        if (L->openupval != nullptr && L->openupval->v >= base) luaF_close(L, base);
        if (luaD_precall(L, ra, LUA_MULTRET) != nullptr) {
          // Reuse the caller's record: slide the new frame down over the old one.
          CallInfo *newci = L->ci;
          CallInfo *oldci = newci - 1;
          StkId src = newci->func;
          StkId dst = oldci->func;
          ptrdiff_t frameSize = L->top - src;
          for (ptrdiff_t j = 0; j < frameSize; j++) setobjs2s(dst + j, src + j);
          oldci->base = dst + (newci->base - src);
          oldci->top = dst + (newci->top - src);
          oldci->savedpc = newci->savedpc;
          oldci->tailcalls++;
          oldci->state = oldci->state & CI_FRESH;
          L->ci = oldci;
          L->base = oldci->base;
          L->top = oldci->top;
          goto newframe;
        }
        if (L->ci->state & CI_YIELD) return;
        base = L->base;
        vmbreak;
      }
      vmcase(OP_RETURN) {
        StkId ra = RA(i);
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b - 1;
        if (L->openupval != nullptr && L->openupval->v >= base) luaF_close(L, base);
        savepc();
        CallInfo *ci = L->ci;
        bool fresh = ci->state & CI_FRESH;
        int wanted = ci->nresults;
        if (L->hookmask & LUA_MASKRET) {
          luaD_poscall(L, wanted, ra);
        } else {
          // luaD_poscall without the hook: the results move down over the called function.
          StkId res = ci->func;
          StkId first = ra;
          StkId top = L->top;
          int missing = wanted;
          L->ci = ci - 1;
          L->base = L->ci->base;
          while (missing != 0 && first < top) {
            setobjs2s(res++, first++);
            missing--;
          }
          while (missing-- > 0) setnilvalue(res++);
          L->top = res;
        }
        if (fresh) return;
        if (wanted >= 0) L->top = L->ci->top;
        goto newframe;
      }
      vmcase(OP_FORLOOP) {
        StkId ra = RA(i);
        if (ttisnumber(ra) && ttisnumber(ra + 1) && ttisnumber(ra + 2)) {
          lua_Number step = nvalue(ra + 2);
          lua_Number idx = nvalue(ra) + step;
          lua_Number limit = nvalue(ra + 1);
          if (step > 0 ? idx <= limit : idx >= limit) {
            dojump(pc, GETARG_sBx(i));
            chgnvalue(ra, idx);
          }
          vmbreak;
        }
        savepc();
        if (forStepSlow(L, ra)) dojump(pc, GETARG_sBx(i));
        vmbreak;
      }
      vmcase(OP_TFORLOOP) {
        StkId ra = RA(i);
        int nresults = GETARG_C(i) + 1;
        // The call frame sits above the loop's variables and its results run up to
        // cb + nresults - 1, past this function's frame when there are many variables.
        L->top = ra + nresults + 5;
        Protect(luaD_checkstack(L, nresults));
        ra = RA(i);
        StkId cb = ra + nresults + 2;
        setobjs2s(cb, ra);
        setobjs2s(cb + 1, ra + 1);
        setobjs2s(cb + 2, ra + 2);
        L->top = cb + 3;
        Protect(luaD_call(L, cb, nresults));
        L->top = L->ci->top;
        ra = RA(i) + 2;
        cb = ra + nresults;
        do {
          nresults--;
          setobjs2s(ra + nresults, cb + nresults);
        } while (nresults > 0);
        if (ttisnil(ra)) pc++;  // skip the jump back: the loop ends
        vmbreak;
      }
      vmcase(OP_TFORPREP) {
        StkId ra = RA(i);
        if (ttistable(ra)) {
          savepc();
          setobjs2s(ra + 1, ra);
          const TObject *next = ttistable(gt(L)) ? luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next")) : &luaO_nilobject;
          setobj2s(ra, next);
        }
        dojump(pc, GETARG_sBx(i));
        vmbreak;
      }
      vmcase(OP_SETLIST)
      vmcase(OP_SETLISTO) {
        StkId ra = RA(i);
        savepc();
        if (!ttistable(ra)) luaG_runerror(L, "table expected in list constructor");
        Table *h = hvalue(ra);
        int bc = GETARG_Bx(i);
        int n;
        if (GET_OPCODE(i) == OP_SETLIST) {
          n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
        } else {
          n = static_cast<int>(L->top - ra) - 1;
          L->top = L->ci->top;
        }
        bc &= ~(LFIELDS_PER_FLUSH - 1);
        for (; n > 0; n--) setobj2t(luaH_setnum(L, h, bc + n), ra + n);
        vmbreak;
      }
      vmcase(OP_CLOSE) {
        StkId ra = RA(i);
        luaF_close(L, ra);
        vmbreak;
      }
      vmcase(OP_CLOSURE) {
        StkId ra = RA(i);
        Proto *p = cl->p->p[GETARG_Bx(i)];
        int nup = p->nups;
        savepc();
        Closure *ncl = luaF_newLclosure(L, nup, &cl->g);
        ncl->l.p = p;
        for (int j = 0; j < nup; j++, pc++) {
          if (GET_OPCODE(*pc) == OP_GETUPVAL) {
            ncl->l.upvals[j] = cl->upvals[GETARG_B(*pc)];
          } else {
            ncl->l.upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
          }
        }
        setclvalue(ra, ncl);
        Protect(luaC_checkGC(L));
        vmbreak;
      }
#if LUA_LABEL_DISPATCH
    L_invalid:
      vmbreak;
#endif
    }
  }
}

// The host API over the stack of the calling thread.
#include <cstdarg>
#include <cstring>
#include <string>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"
#include "framework/script/lua/lundump.h"
#include "framework/script/lua/lvm.h"
#include "framework/script/lua/lua.h"

// Host code may push past its guaranteed slots: the stack grows by a slot when it must.
#define api_checkpush(L) \
  { if ((L)->top >= (L)->stack_last) luaD_growstack(L, 1); }
#define api_incr_top(L) ((L)->top++)

TObject *luaA_index(lua_State *L, int idx);

namespace {

// The slot an index names, or null for an index that names nothing.
TObject *index2adr(lua_State *L, int idx) {
  // Positive indices count up from the frame's base, so 1 is base[0]. An index at or past top
  // names nothing: with three values on the frame, index 4 gives null.
  if (idx > 0) {
    TObject *o = L->base + (idx - 1);
    return (o >= L->top) ? nullptr : o;
  }
  // Negative indices above the pseudo-indices count down from top, so -1 is the top value. With
  // three values, -4 would reach below base, so it names nothing and a function cannot read its
  // caller's slots.
  if (idx > LUA_REGISTRYINDEX) {
    TObject *o = L->top + idx;
    return (idx == 0 || o < L->base) ? nullptr : o;  // 0 and depths below the frame name nothing
  }
  // The registry key is the distance below LUA_REFINDEXBASE: LUA_REFINDEXBASE itself reads key 0,
  // and one less reads key 1. The returned slot lies inside the registry table, not on the stack.
  if (idx <= LUA_REFINDEXBASE) {
    // Reading a registry reference by its integer key, without metamethods.
    return const_cast<TObject *>(luaH_getnum(hvalue(registry(L)), LUA_REFINDEXBASE - idx));
  }
  switch (idx) {
    case LUA_REGISTRYINDEX: return registry(L);
    case LUA_GLOBALSINDEX: return gt(L);
    // Other pseudo-indices name upvalues of the running C function: LUA_GLOBALSINDEX - 1 is the
    // first upvalue. From a Lua function, or with a number past the closure's upvalue count, the
    // result is null.
    default: {
      TObject *func = L->ci->func;
      if (!ttisfunction(func) || !clvalue(func)->c.isC) return nullptr;
      Closure *c = clvalue(func);
      idx = LUA_GLOBALSINDEX - idx;
      return (idx <= c->c.nupvalues) ? &c->c.upvalue[idx - 1] : nullptr;
    }
  }
}

// The slot the conversions (number to text, wide to narrow) may rewrite in place. A reference
// index is only read through: its value is copied to a slot of the global state, which keeps the
// converted text alive until the next such read.
TObject *convertibleSlot(lua_State *L, int idx) {
  // Converting a reference slot in place would overwrite the value stored in the registry, so the
  // conversion works on the copy in _refread instead.
  TObject *o = index2adr(L, idx);
  if (o == nullptr || idx > LUA_REFINDEXBASE) return o;
  setobj(&G(L)->_refread, o);
  return &G(L)->_refread;
}

// For readers that need some value: an invalid index reads as the shared nil object instead of
// null.
TObject *index2adrOrNil(lua_State *L, int idx) {
  TObject *o = index2adr(L, idx);
  return o ? o : const_cast<TObject *>(&luaO_nilobject);
}

// Copies o into a new top slot, first growing the stack if top has reached stack_last.
void pushobject(lua_State *L, const TObject *o) {
  api_checkpush(L);
  setobj2s(L->top, o);
  api_incr_top(L);
}

}  // namespace

// Gives other modules the same lookup, with invalid indices reading as nil.
TObject *luaA_index(lua_State *L, int idx) { return index2adrOrNil(L, idx); }

// Returns the previous handler so that the caller can put it back.
LUA_API lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

// Runs a collection step first, then leaves the new thread on L's stack as well as returning it.
LUA_API lua_State *lua_newthread(lua_State *L) {
  luaC_checkGC(L);
  lua_State *L1 = luaE_newthread(L);
  api_checkpush(L);
  setthvalue(L->top, L1);
  api_incr_top(L);
  return L1;
}

// Stack manipulation ---------------------------------------------------------------------------

LUA_API int lua_gettop(lua_State *L) { return static_cast<int>(L->top - L->base); }

// A non-negative index sets top to base + idx, growing the stack and filling the new slots with
// nil. A negative one moves top by idx + 1: -1 keeps everything and -3 pops two.
LUA_API void lua_settop(lua_State *L, int idx) {
  if (idx >= 0) {
    ptrdiff_t grow = (L->base + idx) - L->top;
    if (grow > 0) luaD_checkstack(L, static_cast<int>(grow));
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    L->top += idx + 1;
  }
}

// Shifts the values above the slot down by one and lowers top. An invalid index leaves the stack
// as it is.
LUA_API void lua_remove(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  if (!p) return;
  while (++p < L->top) setobjs2s(p - 1, p);
  L->top--;
}

// Moves the top value into the slot and shifts the values from the slot upward by one, so the
// stack does not change size. Example: a b c, insert at 1, gives c a b.
LUA_API void lua_insert(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  if (!p) return;
  for (StkId q = L->top; q > p; q--) setobjs2s(q, q - 1);
  setobjs2s(p, L->top);
}

// Pops the top value into the slot. The pop happens even when the index names nothing, so the
// value is then lost.
LUA_API void lua_replace(lua_State *L, int idx) {
  TObject *o = index2adr(L, idx);
  if (o) setobj(o, L->top - 1);
  L->top--;
}

LUA_API void lua_pushvalue(lua_State *L, int idx) { pushobject(L, index2adrOrNil(L, idx)); }

// Refuses when the frame would hold more than LUAI_MAXSTACK values. On success it also raises the
// call's top, so the new slots count as the frame's own.
LUA_API int lua_checkstack(lua_State *L, int size) {
  if ((L->top - L->base + size) > LUAI_MAXSTACK) return 0;
  // Growing the stack past its limit raises the overflow error; the host is told no instead.
  bool room = L->stack_last - L->top > size;
  if (!room && (L->top - L->stack) + size >= LUAI_MAXSTACK - 1 - EXTRA_STACK) return 0;
  luaD_checkstack(L, size);
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

// Pops n values from one thread and pushes them on the other in the same order: the lowest moved
// value ends lowest on the target.
LUA_API void lua_xmove(lua_State *from, lua_State *to, int n) {
  from->top -= n;
  for (int i = 0; i < n; i++) pushobject(to, from->top + i);
}

// Access functions ------------------------------------------------------------------------------

LUA_API int lua_type(lua_State *L, int idx) {
  TObject *o = index2adr(L, idx);
  return o == nullptr ? LUA_TNONE : ttype(o);
}

// LUA_TNONE and any tag outside 0..LUA_TWSTRING give "no value" rather than indexing
// luaT_typenames out of range.
LUA_API const char *lua_typename(lua_State *, int t) {
  return (t == LUA_TNONE || t < 0 || t > LUA_TWSTRING) ? "no value" : luaT_typenames[t];
}

LUA_API int lua_iscfunction(lua_State *L, int idx) {
  TObject *o = index2adr(L, idx);
  return o != nullptr && iscfunction(o);
}

// A value that has to be converted to test it is converted into the local n, so the slot itself is
// left as it was.
LUA_API int lua_isnumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = index2adr(L, idx);
  return o != nullptr && tonumber(o, &n);
}

// Numbers and wide strings count as strings here because lua_tostring can convert both.
LUA_API int lua_isstring(lua_State *L, int idx) {
  int t = lua_type(L, idx);
  return t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING;
}

LUA_API int lua_isuserdata(lua_State *L, int idx) {
  const TObject *o = index2adr(L, idx);
  return o != nullptr && (ttisuserdata(o) || ttislightuserdata(o));
}

// An invalid index on either side compares false rather than raising an error; this holds for all
// three comparisons below.
LUA_API int lua_rawequal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaO_rawequalObj(o1, o2);
}

// Unlike lua_rawequal, equalobj may run metamethods.
LUA_API int lua_equal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : equalobj(L, o1, o2);
}

LUA_API int lua_lessthan(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaV_lessthan(L, o1, o2);
}

// After tonumber succeeds, nvalue(o) reads the converted number. A value that cannot be converted
// and an invalid index both give 0, so 0 alone does not tell them apart.
LUA_API lua_Number lua_tonumber(lua_State *L, int idx) {
  TObject n;
  const TObject *o = index2adr(L, idx);
  if (o != nullptr && tonumber(o, &n)) return nvalue(o);
  return 0;
}

LUA_API int lua_toboolean(lua_State *L, int idx) {
  const TObject *o = index2adr(L, idx);
  return o != nullptr && !l_isfalse(o);
}

// Numbers are converted in place, so the slot afterwards holds a string. For a reference index,
// the returned text lives in _refread only until the next such read.
LUA_API const char *lua_tostring(lua_State *L, int idx) {
  StkId o = convertibleSlot(L, idx);
  if (o == nullptr) return nullptr;
  if (ttisstring(o)) return svalue(o);
  if (ttiswstring(o)) {
    // The published API has no text for a wide string; give what tostring shows (the low byte
    // of each unit), converted in place as numbers are, so the text stays anchored in the slot.
    const TWString *ws = twsvalue(o);
    std::string narrow(ws->len, '\0');
    for (size_t i = 0; i < ws->len; i++) narrow[i] = static_cast<char>(getwstr(ws)[i] & 0xFF);
    setsvalue(o, luaS_newlstr(L, narrow.data(), narrow.size()));
    return svalue(o);
  }
  if (luaV_tostring(L, o)) return svalue(o);
  return nullptr;
}

LUA_API const lua_WChar *lua_towstring(lua_State *L, int idx) {
  StkId o = convertibleSlot(L, idx);
  if (o == nullptr) return nullptr;
  if (ttiswstring(o)) return wsvalue(o);
  if (luaV_towstring(L, o)) return wsvalue(o);
  return nullptr;
}

// A wide string reports its unit count, not its byte count. A number is first converted to text in
// place and then measured; other types, and invalid indices, give 0.
LUA_API size_t lua_strlen(lua_State *L, int idx) {
  StkId o = convertibleSlot(L, idx);
  if (o == nullptr) return 0;
  if (ttisstring(o)) return tsvalue(o)->len;
  if (ttiswstring(o)) return twsvalue(o)->len;
  if (luaV_tostring(L, o)) return tsvalue(o)->len;
  return 0;
}

LUA_API lua_CFunction lua_tocfunction(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (o == nullptr || !iscfunction(o)) ? nullptr : clvalue(o)->c.f;
}

// Full userdata gives its data block and light userdata gives the pointer itself; everything else
// gives null.
LUA_API void *lua_touserdata(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  switch (ttype(o)) {
    case LUA_TUSERDATA: return luaS_udataptr(uvalue(o));
    case LUA_TLIGHTUSERDATA: return pvalue(o);
    default: return nullptr;
  }
}

LUA_API lua_State *lua_tothread(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (o == nullptr || !ttisthread(o)) ? nullptr : thvalue(o);
}

// The result serves only for identity. Tables, functions and threads give their collectable
// object, userdata gives what lua_touserdata gives, and other types give null.
LUA_API const void *lua_topointer(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  if (o == nullptr) return nullptr;
  switch (ttype(o)) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD: return gcvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: return lua_touserdata(L, idx);
    default: return nullptr;
  }
}

// Push functions ----------------------------------------------------------------------------------

LUA_API void lua_pushnil(lua_State *L) {
  api_checkpush(L);
  setnilvalue(L->top);
  api_incr_top(L);
}

LUA_API void lua_pushnumber(lua_State *L, lua_Number n) {
  api_checkpush(L);
  setnvalue(L->top, n);
  api_incr_top(L);
}

// The collection step runs before the string is created and before it is anchored in the new top
// slot.
LUA_API void lua_pushlstring(lua_State *L, const char *s, size_t len) {
  luaC_checkGC(L);
  api_checkpush(L);
  setsvalue2s(L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

// A null pointer pushes nil instead of an empty string; lua_pushwstring does the same.
LUA_API void lua_pushstring(lua_State *L, const char *s) {
  if (s == nullptr) lua_pushnil(L);
  else lua_pushlstring(L, s, strlen(s));
}

LUA_API void lua_pushlwstring(lua_State *L, const lua_WChar *s, size_t len) {
  luaC_checkGC(L);
  api_checkpush(L);
  setwsvalue(L->top, luaS_newlwstr(L, s, len));
  api_incr_top(L);
}

LUA_API void lua_pushwstring(lua_State *L, const lua_WChar *s) {
  if (s == nullptr) lua_pushnil(L);
  else lua_pushlwstring(L, s, luaS_wstrlen(s));
}

LUA_API const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  luaC_checkGC(L);
  api_checkpush(L);
  return luaO_pushvfstring(L, fmt, argp);
}

LUA_API const char *lua_pushfstring(lua_State *L, const char *fmt, ...) {
  luaC_checkGC(L);
  api_checkpush(L);
  va_list argp;
  va_start(argp, fmt);
  const char *ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

// The n values on top become the upvalues in order, with the lowest as the first upvalue. They are
// popped before the closure is pushed. The closure takes the current globals table as its
// environment.
LUA_API void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  Closure *cl = luaF_newCclosure(L, n);
  cl->c.f = fn;
  setobj(&cl->c.g, gt(L));
  L->top -= n;
  while (n--) setobj2n(&cl->c.upvalue[n], L->top + n);
  api_checkpush(L);
  setclvalue(L->top, cl);
  api_incr_top(L);
}

LUA_API void lua_pushboolean(lua_State *L, int b) {
  api_checkpush(L);
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

LUA_API void lua_pushlightuserdata(lua_State *L, void *p) {
  api_checkpush(L);
  setpvalue(L->top, p);
  api_incr_top(L);
}

LUA_API void lua_pushboxedpointer(lua_State *L, void *p) {
  luaC_checkGC(L);
  Udata *u = luaS_newboxed(L, p);
  api_checkpush(L);
  setuvalue(L->top, u);
  api_incr_top(L);
}

// Get functions ---------------------------------------------------------------------------------

LUA_API void lua_gettable(lua_State *L, int idx) {
  StkId t = index2adrOrNil(L, idx);
  luaV_gettable(L, t, L->top - 1, L->top - 1);
}

// Replaces the key on top with the value found, without metamethods. A target that is not a table
// raises an error.
LUA_API void lua_rawget(lua_State *L, int idx) {
  StkId t = index2adrOrNil(L, idx);
  if (!ttistable(t)) luaG_runerror(L, "table expected");
  setobj2s(L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

// Pushes the value at integer key n, leaving the stack below it unchanged.
LUA_API void lua_rawgeti(lua_State *L, int idx, int n) {
  StkId o = index2adrOrNil(L, idx);
  if (!ttistable(o)) luaG_runerror(L, "table expected");
  pushobject(L, luaH_getnum(hvalue(o), n));
}

LUA_API void lua_newtable(lua_State *L) {
  luaC_checkGC(L);
  Table *t = luaH_new(L, 0, 0);
  api_checkpush(L);
  sethvalue(L->top, t);
  api_incr_top(L);
}

LUA_API void *lua_newuserdata(lua_State *L, size_t size) {
  luaC_checkGC(L);
  Udata *u = luaS_newudata(L, size);
  api_checkpush(L);
  setuvalue(L->top, u);
  api_incr_top(L);
  return u->data();
}

// A tag out of range pushes nil. Otherwise the stored per-type slot is pushed as it is, which may
// itself be nil.
LUA_API void lua_gettypemetatable(lua_State *L, int type) {
  if (type < 0 || type >= NUM_TAGS) lua_pushnil(L);
  else pushobject(L, &G(L)->_typemeta[type]);
}

// Pushes a value and returns 1 only when the object has a metatable. Otherwise it pushes nothing
// and returns 0, so callers must check the result before popping.
LUA_API int lua_getmetatable(lua_State *L, int objindex) {
  const TObject *obj = index2adr(L, objindex);
  if (obj == nullptr) return 0;
  Table *mt = luaT_metatableof(L, obj);
  if (mt == nullptr) return 0;
  api_checkpush(L);
  sethvalue(L->top, mt);
  api_incr_top(L);
  return 1;
}

// A function with an environment of its own pushes that environment. Anything else, including
// invalid indices, pushes the globals table.
LUA_API void lua_getfenv(lua_State *L, int idx) {
  StkId o = index2adrOrNil(L, idx);
  pushobject(L, ttisfunction(o) && !ttisnil(&clvalue(o)->c.g) ? &clvalue(o)->c.g : gt(L));
}

// Set functions -----------------------------------------------------------------------------------

LUA_API void lua_settable(lua_State *L, int idx) {
  // The key at -2 and the value at -1 are popped after the assignment, which may run metamethods.
  StkId t = index2adrOrNil(L, idx);
  luaV_settable(L, t, L->top - 2, L->top - 1);
  L->top -= 2;
}

LUA_API void lua_rawset(lua_State *L, int idx) {
  StkId t = index2adrOrNil(L, idx);
  if (!ttistable(t)) luaG_runerror(L, "table expected");
  setobj2t(luaH_set(L, hvalue(t), L->top - 2), L->top - 1);
  L->top -= 2;
}

// Stores the top value at integer key n and pops it.
LUA_API void lua_rawseti(lua_State *L, int idx, int n) {
  StkId o = index2adrOrNil(L, idx);
  if (!ttistable(o)) luaG_runerror(L, "table expected");
  setobj2t(luaH_setnum(L, hvalue(o), n), L->top - 1);
  L->top--;
}

// Stores the top value only for tags 1 and up with a table on top; the top is popped either way.
LUA_API void lua_settypemetatable(lua_State *L, int type) {
  if (type >= 1 && type < NUM_TAGS && ttistable(L->top - 1)) setobj(&G(L)->_typemeta[type], L->top - 1);
  L->top--;
}

// A nil on top installs the state's default metatable rather than clearing it. A non-table on top,
// or an object that is neither a table nor a full userdata, returns 0. Either way the top is
// popped.
LUA_API int lua_setmetatable(lua_State *L, int objindex) {
  TObject *obj = index2adrOrNil(L, objindex);
  TObject *mt = L->top - 1;
  Table *newmt = ttisnil(mt) ? hvalue(defaultmeta(L)) : (ttistable(mt) ? hvalue(mt) : nullptr);
  int res = 1;
  if (newmt == nullptr) res = 0;
  else if (ttistable(obj)) hvalue(obj)->metatable = newmt;
  else if (ttisuserdata(obj)) uvalue(obj)->metatable = newmt;
  else res = 0;
  L->top--;
  return res;
}

// Installs the table on top as a Lua function's environment. A C function, a non-function or a
// non-table returns 0, and the top value is popped in every case.
LUA_API int lua_setfenv(lua_State *L, int idx) {
  StkId o = index2adrOrNil(L, idx);
  L->top--;
  if (!ttistable(L->top) || !ttisfunction(o) || clvalue(o)->c.isC) return 0;
  setobj(&clvalue(o)->l.g, L->top);
  return 1;
}

// Calls ------------------------------------------------------------------------------------------

LUA_API void lua_call(lua_State *L, int nargs, int nresults) {
  // The function sits just below its arguments: with two arguments it is at top - 3. The call
  // leaves nresults values in place of the function and its arguments.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

namespace {

struct CallS {
  StkId func;
  int nresults;
};

void f_call(lua_State *L, void *ud) {
  CallS *c = static_cast<CallS *>(ud);
  luaD_call(L, c->func, c->nresults);
}

struct CCallS {
  lua_CFunction func;
  void *ud;
};

// Runs inside the protected call. It builds a closure with no upvalues around func, pushes it with
// ud as a light userdata argument, and calls it, discarding any results.
void f_Ccall(lua_State *L, void *ud) {
  CCallS *c = static_cast<CCallS *>(ud);
  Closure *cl = luaF_newCclosure(L, 0);
  cl->c.f = c->func;
  setobj(&cl->c.g, gt(L));
  setclvalue(L->top, cl);
  incr_top(L);
  setpvalue(L->top, c->ud);
  incr_top(L);
  luaD_call(L, L->top - 2, 0);
}


}  // namespace

// The error handler is passed as a stack offset, which stays valid if the stack is reallocated
// during the call; errfunc 0 means no handler.
LUA_API int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc) {
  ptrdiff_t func = 0;
  if (errfunc != 0) func = savestack(L, index2adrOrNil(L, errfunc));
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

// The saved position is the current top, which is where the stack is cut back to if the call
// fails.
LUA_API int lua_cpcall(lua_State *L, lua_CFunction func, void *ud) {
  CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

// Peeks at the first byte. If it equals the first byte of LUA_SIGNATURE, the input is read as a
// precompiled chunk, otherwise as source text. A null name becomes "?".
LUA_API int lua_load(lua_State *L, lua_Chunkreader reader, void *data, const char *chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(&z, reader, data, chunkname, L);
  int c = luaZ_lookahead(&z);
  return luaD_protectedparser(L, &z, c == LUA_SIGNATURE[0]);
}

// Writes only a Lua function on top, which stays on the stack. A C function or a non-function
// returns 0 and writes nothing.
LUA_API int lua_dump(lua_State *L, lua_Chunkwriter writer, void *data) {
  TObject *o = L->top - 1;
  if (!ttisfunction(o) || clvalue(o)->c.isC) return 0;
  luaU_dump(L, clvalue(o)->l.p, writer, data);
  return 1;
}

// Garbage collection -----------------------------------------------------------------------------

LUA_API int lua_getgcthreshold(lua_State *L) { return static_cast<int>(G(L)->GCthreshold >> 10); }

// Both counts are in kilobytes: the byte counts are shifted right by 10, so 3000 bytes read as 2.
LUA_API int lua_getgccount(lua_State *L) { return static_cast<int>(G(L)->nblocks >> 10); }

// Clamps the value to 0 and to what still fits in a size_t once shifted back to bytes; 64 becomes
// 65536 bytes. The collection check afterwards lets a lowered threshold act at once.
LUA_API void lua_setgcthreshold(lua_State *L, int newthreshold) {
  if (newthreshold < 0) newthreshold = 0;
  if (static_cast<lu_mem>(newthreshold) > (MAX_SIZET >> 10)) newthreshold = static_cast<int>(MAX_SIZET >> 10);
  G(L)->GCthreshold = static_cast<lu_mem>(newthreshold) << 10;
  luaC_checkGC(L);
}

// Also lowers the collection threshold to the limit when it lies above it.
LUA_API void lua_setmemorylimit(lua_State *L, size_t bytes) {
  global_State *g = G(L);
  g->memlimit = bytes;
  if (g->GCthreshold > bytes) g->GCthreshold = bytes;
}

// Miscellaneous ----------------------------------------------------------------------------------

LUA_API const char *lua_version(void) { return LUA_VERSION; }

// The error value is taken from the top of the stack; luaG_errormsg does not return here.
LUA_API int lua_error(lua_State *L) { luaG_errormsg(L); }

// Expects the previous key on top, or nil to start. On success luaH_next leaves the next key and
// value there, so top rises by one; at the end the key is popped and 0 is returned.
LUA_API int lua_next(lua_State *L, int idx) {
  StkId t = index2adrOrNil(L, idx);
  if (!ttistable(t)) luaG_runerror(L, "table expected");
  int more = luaH_next(L, hvalue(t), L->top - 1);
  if (more) {
    api_checkpush(L);
    api_incr_top(L);
  } else {
    L->top--;
  }
  return more;
}

// With n of 2 or more, the top n values are joined into one and n - 1 slots are popped: with five
// values and n = 3, slots 2 to 4 become one. n of 0 pushes an empty string, and n of 1 leaves the
// stack as it is.
LUA_API void lua_concat(lua_State *L, int n) {
  luaC_checkGC(L);
  if (n >= 2) {
    luaV_concat(L, n, static_cast<int>(L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    api_checkpush(L);
    setsvalue2s(L->top, luaS_newlstr(L, "", 0));
    api_incr_top(L);
  }
}

// Pushes every upvalue of the running C closure in order and returns their count. From a Lua
// function it pushes nothing and returns 0.
LUA_API int lua_pushupvalues(lua_State *L) {
  TObject *func = L->ci->func;
  if (!ttisfunction(func) || !clvalue(func)->c.isC) return 0;
  Closure *cl = clvalue(func);
  int n = cl->c.nupvalues;
  luaD_checkstack(L, n);
  for (int i = 0; i < n; i++) {
    setobj2s(L->top, &cl->c.upvalue[i]);
    L->top++;
  }
  return n;
}

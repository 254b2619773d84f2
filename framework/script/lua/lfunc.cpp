/*
 * Allocates and frees closures, prototypes and upvalues, and keeps each thread's list of open
 * upvalues. luaF_findupval hands out one shared upvalue per stack slot, inserting new ones in
 * order. luaF_close later turns every open upvalue at or above a level into a closed one that
 * holds its own copy of the value.
 */
#include "framework/script/lua/lfunc.h"

#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"

Closure *luaF_newCclosure(lua_State *L, int nelems) {
  // The block size depends on the upvalue count, and luaF_freeclosure recomputes the same size
  // from nupvalues when freeing.
  Closure *c = cast(Closure *, luaM_malloc(L, sizeCclosure(nelems)));
  luaC_link(L, &c->c, LUA_TFUNCTION);
  c->c.isC = 1;
  c->c.nupvalues = cast(lu_byte, nelems);
  c->c.gclist = nullptr;
  setnilvalue(&c->c.g);
  return c;
}

Closure *luaF_newLclosure(lua_State *L, int nelems, TObject *e) {
  Closure *c = cast(Closure *, luaM_malloc(L, sizeLclosure(nelems)));
  luaC_link(L, &c->l, LUA_TFUNCTION);
  c->l.isC = 0;
  c->l.nupvalues = cast(lu_byte, nelems);
  c->l.gclist = nullptr;
  c->l.p = nullptr;
  setobj(&c->l.g, e);
  while (nelems--) c->l.upvals[nelems] = nullptr;
  return c;
}

// Open upvalues are kept sorted by stack level, highest first, so closing stops early.
UpVal *luaF_findupval(lua_State *L, StkId level) {
  UpVal **pp = &L->openupval;
  UpVal *p;
  // Walks down from the highest level. For open levels 7, 5, 2, asking for 5 returns the existing
  // entry, while asking for 4 stops at 2 and links a new upvalue between 5 and 2.
  while ((p = *pp) != nullptr && p->v >= level) {
    if (p->v == level) return p;
    pp = &p->nextopen;
  }
  UpVal *v = luaM_new(L, UpVal);
  luaC_link(L, v, LUA_TUPVAL);
  v->v = level;
  setnilvalue(&v->value);
  v->nextopen = *pp;
  *pp = v;
  return v;
}

void luaF_close(lua_State *L, StkId level) {
  UpVal *p;
  while ((p = L->openupval) != nullptr && p->v >= level) {
    // The value moves into the upvalue's own slot and v is pointed there, so the upvalue keeps
    // working after the stack slot is reused or the stack is reallocated.
    setobj(&p->value, p->v);
    p->v = &p->value;
    L->openupval = p->nextopen;
    p->nextopen = nullptr;
  }
}

Proto *luaF_newproto(lua_State *L) {
  Proto *f = luaM_new(L, Proto);
  luaC_link(L, f, LUA_TPROTO);
  f->k = nullptr;
  f->sizek = 0;
  f->p = nullptr;
  f->sizep = 0;
  f->code = nullptr;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = nullptr;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = nullptr;
  f->sizelocvars = 0;
  f->locvars = nullptr;
  f->lineDefined = 0;
  f->source = nullptr;
  f->gclist = nullptr;
  return f;
}

void luaF_freeproto(lua_State *L, Proto *f) {
  luaM_freearray(L, f->code, f->sizecode, Instruction);
  luaM_freearray(L, f->p, f->sizep, Proto *);
  luaM_freearray(L, f->k, f->sizek, TObject);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  luaM_freearray(L, f->locvars, f->sizelocvars, LocVar);
  luaM_freearray(L, f->upvalues, f->sizeupvalues, LuaString *);
  luaM_freelem(L, f);
}

void luaF_freeclosure(lua_State *L, Closure *c) {
  // Whether a closure is a host or script closure decides which size formula matches the one used
  // when it was allocated.
  lu_mem size = c->c.isC ? sizeCclosure(c->c.nupvalues) : sizeLclosure(c->l.nupvalues);
  luaM_free(L, c, size);
}

// The name of the local_number-th local active at pc, or null.
const char *luaF_getlocalname(const Proto *f, int local_number, int pc) {
  // The loop stops at the first entry that starts after pc. For locals a (pc 0 to 10), b (3 to 5)
  // and c (4 to 12), with pc 6 and local_number 2, a counts as 1, b has ended, and c is returned.
  for (int i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) {
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return nullptr;
}

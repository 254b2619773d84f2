// Stop-the-world mark and sweep. Marking uses an explicit gray list so deep structures do not
// deepen the C stack; weak tables are cleared after marking; userdata with a __gc handler that
// became garbage are resurrected for one cycle so their finalisers can run.
#include "framework/script/lua/lgc.h"

#include <cstring>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"
#include "framework/script/lua/ltm.h"

namespace {

// Fixed objects count as marked, so sweeps never free them. setmark and unmark touch only MARKBIT
// and leave FIXEDBIT as it is.
bool ismarked(const GCObject *o) { return o->marked & ((1 << MARKBIT) | (1 << FIXEDBIT)); }
void setmark(GCObject *o) { o->marked |= (1 << MARKBIT); }
void unmark(GCObject *o) { o->marked &= cast(lu_byte, ~(1 << MARKBIT)); }

void markobject(global_State *g, GCObject *o);

void markvalue(global_State *g, const TObject *v) {
  if (iscollectable(v)) markobject(g, gcvalue(v));
}

// Gives the gclist field used to chain gray objects. Only types that markobject sends to the gray
// list have one; the others return null.
GCObject **graylink(GCObject *o) {
  switch (o->tt) {
    case LUA_TTABLE: return &static_cast<Table *>(o)->gclist;
    case LUA_TFUNCTION: return &static_cast<ClosureHeader *>(o)->gclist;
    case LUA_TTHREAD: return &static_cast<lua_State *>(o)->gclist;
    case LUA_TPROTO: return &static_cast<Proto *>(o)->gclist;
    default: return nullptr;
  }
}

// Strings are leaves. Userdata and upvalues mark what they reference straight away. Tables,
// closures, threads and prototypes are pushed on the gray list, so nesting depth does not grow the
// C stack.
void markobject(global_State *g, GCObject *o) {
  if (o->marked & (1 << MARKBIT)) return;
  setmark(o);
  switch (o->tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING: return;
    case LUA_TUSERDATA: {
      Table *mt = static_cast<Udata *>(o)->metatable;
      if (mt) markobject(g, mt);
      return;
    }
    case LUA_TUPVAL: {
      UpVal *uv = static_cast<UpVal *>(o);
      markvalue(g, uv->v);
      return;
    }
    default:
      *graylink(o) = g->grayhead;
      g->grayhead = o;
  }
}

// The weakness a table's metatable asks for; only a narrow __mode string counts.
int weakness(global_State *g, Table *h) {
  if (h->metatable == nullptr) return 0;
  const TObject *mode = gfasttm(g, h->metatable, TM_MODE);
  if (mode == nullptr || !ttisstring(mode)) return 0;
  int w = 0;
  // A mode such as "kv" sets both bits.
  if (strchr(svalue(mode), 'k')) w |= (1 << KEYWEAKBIT);
  if (strchr(svalue(mode), 'v')) w |= (1 << VALUEWEAKBIT);
  return w;
}

// Strings (narrow and wide) are plain values to weak tables: always kept.
bool isWeakRef(const TObject *o) { return iscollectable(o) && !ttisstring(o) && !ttiswstring(o); }

void traversetable(global_State *g, Table *h) {
  if (h->metatable) markobject(g, h->metatable);
  int w = weakness(g, h);
  // Weak bits left over from an earlier cycle are cleared first, because clearweaktables decides
  // what to clear by reading these bits.
  h->marked &= cast(lu_byte, ~((1 << KEYWEAKBIT) | (1 << VALUEWEAKBIT)));
  if (w) {
    h->marked |= cast(lu_byte, w);
    // Reusing gclist is possible because propagatemarks nulled it when it took this table off the
    // gray list.
    h->gclist = g->weakhead;
    g->weakhead = h;
  }
  bool weakkey = w & (1 << KEYWEAKBIT), weakvalue = w & (1 << VALUEWEAKBIT);
  for (int i = 0; i < h->sizearray; i++) {
    if (!weakvalue || !isWeakRef(&h->array[i])) markvalue(g, &h->array[i]);
  }
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node *n = gnode(h, i);
    // Nodes with nil values are skipped, so their keys are not kept alive.
    if (ttisnil(gval(n))) continue;
    if (!weakkey || !isWeakRef(gkey(n))) markvalue(g, gkey(n));
    if (!weakvalue || !isWeakRef(gval(n))) markvalue(g, gval(n));
  }
}

void traverseproto(global_State *g, Proto *f) {
  if (f->source) markobject(g, f->source);
  for (int i = 0; i < f->sizek; i++) markvalue(g, &f->k[i]);
  for (int i = 0; i < f->sizeupvalues; i++) {
    if (f->upvalues[i]) markobject(g, f->upvalues[i]);
  }
  for (int i = 0; i < f->sizep; i++) {
    if (f->p[i]) markobject(g, f->p[i]);
  }
  for (int i = 0; i < f->sizelocvars; i++) {
    if (f->locvars[i].varname) markobject(g, f->locvars[i].varname);
  }
}

void traverseclosure(global_State *g, Closure *cl) {
  markvalue(g, &cl->c.g);
  if (cl->c.isC) {
    for (int i = 0; i < cl->c.nupvalues; i++) markvalue(g, &cl->c.upvalue[i]);
  } else {
    if (cl->l.p) markobject(g, cl->l.p);
    for (int i = 0; i < cl->l.nupvalues; i++) {
      if (cl->l.upvals[i]) markobject(g, cl->l.upvals[i]);
    }
  }
}

// Only the slots below the top are live: script frames keep their top at the frame's limit, and
// registers above a call's arguments are dead. The rest is cleared so no stale slot keeps an
// object alive or points to one a later cycle frees.
void traversestack(global_State *g, lua_State *l) {
  markvalue(g, gt(l));
  StkId o = l->stack;
  for (; o < l->top; o++) markvalue(g, o);
  // Slots above the top are set to nil up to the whole allocated size.
  for (StkId end = l->stack + l->stacksize; o < end; o++) setnilvalue(o);
  for (UpVal *uv = l->openupval; uv != nullptr; uv = uv->nextopen) markobject(g, uv);
}

void propagatemarks(global_State *g) {
  // Each traversal may push more objects, and the loop runs until none are left gray.
  while (g->grayhead) {
    GCObject *o = g->grayhead;
    GCObject **link = graylink(o);
    g->grayhead = *link;
    *link = nullptr;
    switch (o->tt) {
      case LUA_TTABLE: traversetable(g, static_cast<Table *>(o)); break;
      case LUA_TFUNCTION: traverseclosure(g, reinterpret_cast<Closure *>(o)); break;
      case LUA_TTHREAD: traversestack(g, static_cast<lua_State *>(o)); break;
      case LUA_TPROTO: traverseproto(g, static_cast<Proto *>(o)); break;
      default: break;
    }
  }
}

// An entry is cleared only when it is a collectable non-string that stayed unmarked after all
// marking.
bool isCleared(const TObject *o) {
  if (!isWeakRef(o)) return false;
  return !ismarked(gcvalue(o));
}

void clearweaktables(global_State *g) {
  for (GCObject *o = g->weakhead; o != nullptr; o = static_cast<Table *>(o)->gclist) {
    Table *h = static_cast<Table *>(o);
    if (h->marked & (1 << VALUEWEAKBIT)) {
      for (int i = 0; i < h->sizearray; i++) {
        if (isCleared(&h->array[i])) setnilvalue(&h->array[i]);
      }
    }
    for (int i = 0; i < sizenode(h); i++) {
      Node *n = gnode(h, i);
      if (ttisnil(gval(n))) continue;
      // Only the value is set to nil; a node with a nil value is then skipped as empty by both the
      // traversal and this loop.
      if (isCleared(gkey(n)) || isCleared(gval(n))) setnilvalue(gval(n));
    }
  }
  g->weakhead = nullptr;
}

void freeobj(lua_State *L, GCObject *o) {
  switch (o->tt) {
    case LUA_TPROTO: luaF_freeproto(L, static_cast<Proto *>(o)); break;
    case LUA_TFUNCTION: luaF_freeclosure(L, reinterpret_cast<Closure *>(o)); break;
    case LUA_TUPVAL: luaM_freelem(L, static_cast<UpVal *>(o)); break;
    case LUA_TTABLE: luaH_free(L, static_cast<Table *>(o)); break;
    case LUA_TTHREAD: luaE_freethread(L, static_cast<lua_State *>(o)); break;
    case LUA_TSTRING: luaM_free(L, o, sizestring(static_cast<LuaString *>(o)->len)); break;
    case LUA_TWSTRING: luaS_freewstr(L, static_cast<TWString *>(o)); break;
    case LUA_TUSERDATA: {
      Udata *u = static_cast<Udata *>(o);
      // A length with its low bit set frees a block sized for a pointer-sized payload rather than
      // len bytes.
      luaM_free(L, o, sizeudata((u->len & 1) ? sizeof(void *) : u->len));
      break;
    }
  }
}

// Survivors are unmarked, ready for the next cycle. Unmarked objects are unlinked before they are
// freed. When all is true, every object is freed whatever its mark.
void sweeplist(lua_State *L, GCObject **p, bool all) {
  GCObject *curr;
  while ((curr = *p) != nullptr) {
    if (!all && ismarked(curr)) {
      unmark(curr);
      p = &curr->next;
    } else {
      *p = curr->next;
      freeobj(L, curr);
    }
  }
}

void sweepstrings(lua_State *L, bool all) {
  stringtable *tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) {
    GCObject **p = &tb->hash[i];
    GCObject *curr;
    while ((curr = *p) != nullptr) {
      if (!all && ismarked(curr)) {
        unmark(curr);
        p = &curr->next;
      } else {
        *p = curr->next;
        // nuse is kept in step with each string freed from the table.
        tb->nuse--;
        freeobj(L, curr);
      }
    }
  }
}

void markroots(lua_State *L) {
  global_State *g = G(L);
  // Roots are the main thread, the running thread, the registry, the default and per-type
  // metatables, _refread, and the finalisers still pending.
  markobject(g, g->mainthread);
  markobject(g, L);
  markvalue(g, registry(L));
  markvalue(g, defaultmeta(L));
  for (int tag = 0; tag < NUM_TAGS; tag++) markvalue(g, &g->_typemeta[tag]);
  markvalue(g, &g->_refread);
  for (GCObject *u = g->tmudata; u != nullptr; u = u->next) {
    unmark(u);  // pending from an interrupted cycle: traverse again
    markobject(g, u);
  }
  propagatemarks(g);
}

// Threads about to be freed first copy their open upvalues' values, which are all marked.
void closeDeadThreads(lua_State *L, bool all) {
  // This runs before any list is swept, so the thread stacks are still valid while the values are
  // copied.
  for (GCObject *o = G(L)->rootgc; o != nullptr; o = o->next) {
    if (o->tt == LUA_TTHREAD && (all || !ismarked(o))) {
      lua_State *th = static_cast<lua_State *>(o);
      luaF_close(th, th->stack);
    }
  }
}

}  // namespace

void luaC_link(lua_State *L, GCObject *o, lu_byte tt) {
  // New objects go to the head of rootgc unmarked and are only kept alive once something marks
  // them.
  o->next = G(L)->rootgc;
  G(L)->rootgc = o;
  o->marked = 0;
  o->tt = tt;
}

// Moves the unmarked userdata that have a finaliser to the list of pending finalisers.
void luaC_separateudata(lua_State *L) {
  global_State *g = G(L);
  GCObject **p = &g->rootudata;
  GCObject **lastcollected = &g->tmudata;
  while (*lastcollected) lastcollected = &(*lastcollected)->next;
  GCObject *curr;
  while ((curr = *p) != nullptr) {
    Udata *u = static_cast<Udata *>(curr);
    bool wantsFinaliser = !ismarked(curr) && !(curr->marked & (1 << FINALIZEDBIT)) && u->metatable &&
                          g->tmname[TM_GC] && gfasttm(g, u->metatable, TM_GC) != nullptr;
    if (!wantsFinaliser) {
      p = &curr->next;
      continue;
    }
    // FINALIZEDBIT keeps a userdata from being queued a second time after its finaliser has run
    // once.
    curr->marked |= (1 << FINALIZEDBIT);
    *p = curr->next;
    curr->next = nullptr;
    *lastcollected = curr;
    lastcollected = &curr->next;
  }
}

// Runs the pending finalisers; an error inside one is dropped so collection stays safe.
void luaC_callGCTM(lua_State *L) {
  global_State *g = G(L);
  lu_byte oldah = L->allowhook;
  L->allowhook = 0;
  while (g->tmudata != nullptr) {
    GCObject *o = g->tmudata;
    Udata *udata = static_cast<Udata *>(o);
    g->tmudata = udata->next;
    // The userdata goes back on rootudata before its finaliser runs. If it is still unreachable at
    // the next cycle, its set FINALIZEDBIT lets it be swept instead of queued again.
    udata->next = g->rootudata;
    g->rootudata = o;
    const TObject *tm = udata->metatable ? gfasttm(g, udata->metatable, TM_GC) : nullptr;
    if (tm == nullptr) continue;
    ptrdiff_t oldtop = savestack(L, L->top);
    luaD_checkstack(L, 2);
    setobj2s(L->top, tm);
    setuvalue(L->top + 1, udata);
    L->top += 2;
    struct Call {
      static void run(lua_State *L1, void *) { luaD_call(L1, L1->top - 2, 0); }
    };
    // The call is protected with error function 0, and its status is ignored. The top is restored
    // either way, so a failing finaliser leaves the stack unchanged.
    luaD_pcall(L, Call::run, nullptr, oldtop, 0);
    L->top = restorestack(L, oldtop);
  }
  L->allowhook = oldah;
}

void luaC_sweep(lua_State *L, int all) {
  // Threads are closed before any object is freed, because their open upvalues must copy values
  // from stacks that still exist.
  closeDeadThreads(L, all);
  sweeplist(L, &G(L)->rootudata, all);
  sweepstrings(L, all);
  sweeplist(L, &G(L)->rootgc, all);
  unmark(G(L)->mainthread);  // not on any list, so no sweep clears its mark
}

void luaC_collectgarbage(lua_State *L) {
  global_State *g = G(L);
  g->grayhead = nullptr;
  g->weakhead = nullptr;
  markroots(L);
  luaC_separateudata(L);
  // Pending userdata are marked together with everything they reach, so they survive this sweep
  // and their finalisers still see valid objects.
  for (GCObject *u = g->tmudata; u != nullptr; u = u->next) {
    unmark(u);
    markobject(g, u);
  }
  propagatemarks(g);
  clearweaktables(g);
  luaC_sweep(L, 0);
  if (luaZ_sizebuffer(&g->buff) > 64) luaZ_resizebuffer(L, &g->buff, 64);
  // Collecting before the memory limit is reached keeps garbage from counting against it.
  g->GCthreshold = 2 * g->nblocks < g->memlimit ? 2 * g->nblocks : g->memlimit;
  // Finalisers run only after the sweep, so any objects they create or revive are not freed in
  // this cycle.
  luaC_callGCTM(L);
}


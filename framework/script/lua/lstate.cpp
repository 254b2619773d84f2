/*
 * Creates and destroys interpreter states and threads. lua_open takes the thread and global blocks
 * straight from the process allocator and resets every global root. It then runs buildGlobals
 * under luaD_rawrunprotected, so a memory error partway through the build ends in lua_close.
 * luaE_newthread makes further threads that share the creator's global_State and globals table,
 * each with its own stack from stack_init. lua_close always works on the main thread: it runs
 * pending finalisers, sweeps every object and returns both blocks.
 */
#include "framework/script/lua/lstate.h"

#include <cstdlib>
#include <cstring>

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lfunc.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/llex.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/ltable.h"

namespace {

// Frees the block and yields null when the new size is zero; any other size goes to realloc. The
// trailing int arguments are ignored.
void *defaultAlloc(void *, void *block, size_t, size_t newsize, int, int) {
  if (newsize == 0) {
    free(block);
    return nullptr;
  }
  return realloc(block, newsize);
}

// The one process-wide allocator pair every state copies when it opens.
struct AllocatorPair {
  lua_Alloc f;
  void *ud;
};
const AllocatorPair processAllocator = {defaultAlloc, nullptr};

void stack_init(lua_State *L1, lua_State *L) {
  // The arrays belong to L1 but are charged to L. For a stack of S slots, stack_last is slot S -
  // 6, which leaves the EXTRA_STACK slots as headroom.
  L1->stack = luaM_newvector(L, BASIC_STACK_SIZE + EXTRA_STACK, TObject);
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  for (int i = 0; i < L1->stacksize; i++) setnilvalue(L1->stack + i);
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = luaM_newvector(L, BASIC_CI_SIZE, CallInfo);
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;
  L1->ci->func = L1->top;
  setnilvalue(L1->top++);  // the "function" of the base record
  // Register 0 of the base record sits just above its nil function slot, and the frame reaches
  // LUA_MINSTACK slots higher.
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->ci->nresults = LUA_MULTRET;
  L1->ci->savedpc = nullptr;
  L1->ci->tailcalls = 0;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

void freestack(lua_State *L, lua_State *L1) {
  luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  luaM_freearray(L, L1->stack, L1->stacksize, TObject);
}

void preinit_state(lua_State *L) {
  L->stack = nullptr;
  L->stacksize = 0;
  L->hook = nullptr;
  L->hookmask = 0;
  L->hookcount = 0;
  L->basehookcount = 0;
  L->allowhook = 1;
  L->growing = 0;
  L->openupval = nullptr;
  L->size_ci = 0;
  L->nCcalls = 0;
  L->baseCcalls = 0;
  L->base_ci = L->ci = nullptr;
  L->errfunc = 0;
  L->protectdepth = 0;
  L->gclist = nullptr;
  setnilvalue(gt(L));
}

// Everything lua_open builds once the two state blocks exist; may raise a memory error.
void buildGlobals(lua_State *L) {
  global_State *g = G(L);
  stack_init(L, L);
  luaS_resize(L, MINSTRTABSIZE);
  Table *defaultTable = luaH_new(L, 0, 0);  // its own metatable
  sethvalue(defaultmeta(L), defaultTable);
  // Tag 0 keeps its nil event table; each other tag gets an empty table whose metatable is the
  // default table.
  for (int tag = 1; tag < NUM_TAGS; tag++) {
    Table *events = luaH_new(L, 0, 0);
    events->metatable = defaultTable;
    sethvalue(&g->_typemeta[tag], events);
  }
  sethvalue(gt(L), luaH_new(L, 0, 2));
  sethvalue(registry(L), luaH_new(L, 4, 2));
  luaT_init(L);
  luaX_init(L);
  g->memerrmsg = luaS_newliteral(L, MEMERRMSG);
  luaS_fix(g->memerrmsg);
  // Replaces the MAX_SIZET guard set by lua_open with four times the bytes now in use.
  g->GCthreshold = 4 * g->nblocks;
}

}  // namespace

lua_State *luaE_newthread(lua_State *L) {
  // The block is linked into the collector's list before any field is set.
  lua_State *L1 = cast(lua_State *, luaM_malloc(L, sizeof(lua_State)));
  luaC_link(L, L1, LUA_TTHREAD);
  preinit_state(L1);
  L1->l_G = L->l_G;
  // A new thread runs under the hooks of the thread that made it, so that a hook the host set
  // on a state also sees the coroutines its scripts make.
  L1->hook = L->hook;
  L1->hookmask = L->hookmask;
  L1->basehookcount = L->basehookcount;
  // The countdown restarts from the base count rather than copying the creator's partly used
  // count.
  L1->hookcount = L->basehookcount;
  stack_init(L1, L);
  setobj2n(gt(L1), gt(L));
  return L1;
}

void luaE_freethread(lua_State *L, lua_State *L1) {
  // Upvalues still open on L1's stack are closed before that stack is freed.
  luaF_close(L1, L1->stack);
  freestack(L, L1);
  luaM_free(L, L1, sizeof(lua_State));
}

LUA_API lua_State *lua_open(void) {
  lua_Alloc alloc = processAllocator.f;
  void *ud = processAllocator.ud;
  // G(L) does not exist yet, so both blocks come straight from the allocator. If the second
  // allocation fails, the first block is returned with a zero size.
  lua_State *L = cast(lua_State *, alloc(ud, nullptr, 0, sizeof(lua_State), 0, 0));
  if (L == nullptr) return nullptr;
  global_State *g = cast(global_State *, alloc(ud, nullptr, 0, sizeof(global_State), 0, 0));
  if (g == nullptr) {
    alloc(ud, L, sizeof(lua_State), 0, 0, 0);
    return nullptr;
  }
  L->next = nullptr;
  L->tt = LUA_TTHREAD;
  L->marked = 0;
  preinit_state(L);
  L->l_G = g;
  g->frealloc = alloc;
  g->ud = ud;
  g->mainthread = L;
  g->panic = nullptr;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = nullptr;
  // Every root is nil or null before anything can fail, so lua_close can handle a partly built
  // state.
  setnilvalue(registry(L));
  setnilvalue(defaultmeta(L));
  for (int tag = 0; tag < NUM_TAGS; tag++) setnilvalue(&g->_typemeta[tag]);
  setnilvalue(&g->_refread);
  luaZ_initbuffer(L, &g->buff);
  g->rootgc = nullptr;
  g->rootudata = nullptr;
  g->tmudata = nullptr;
  g->cdepth = 0;
  g->grayhead = nullptr;
  g->weakhead = nullptr;
  for (int i = 0; i < TM_N; i++) g->tmname[i] = nullptr;
  g->memerrmsg = nullptr;
  g->nblocks = sizeof(lua_State) + sizeof(global_State);
  g->GCthreshold = MAX_SIZET;  // no collection while the state is being built
  g->memlimit = MAX_SIZET;
  if (luaD_rawrunprotected(L, [](lua_State *L1, void *) { buildGlobals(L1); }, nullptr) != 0) {
    lua_close(L);
    return nullptr;
  }
  return L;
}

LUA_API void lua_close(lua_State *L) {
  // Whatever thread is passed, the main thread is closed.
  L = G(L)->mainthread;
  global_State *g = G(L);
  if (L->stack != nullptr) {
    luaF_close(L, L->stack);
    luaC_separateudata(L);  // every userdata with a finaliser
    L->errfunc = 0;
    // Each round resets the call chain to the base record and runs the queued finalisers. The
    // rounds repeat while tmudata still holds userdata.
    do {
      L->ci = L->base_ci;
      L->base = L->top = L->ci->base;
      L->nCcalls = 0;
      luaC_callGCTM(L);
    } while (g->tmudata != nullptr);
  }
  luaC_sweep(L, 1);  // frees every collectable object
  luaS_freeall(L);
  luaZ_freebuffer(L, &g->buff);
  if (L->stack != nullptr) freestack(L, L);
  // The allocator is copied out first because g is the last block freed.
  lua_Alloc alloc = g->frealloc;
  void *ud = g->ud;
  alloc(ud, L, sizeof(lua_State), 0, 0, 0);
  alloc(ud, g, sizeof(global_State), 0, 0, 0);
}

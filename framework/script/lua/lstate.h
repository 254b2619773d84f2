// Global state, threads and call records.
#ifndef LSTATE_H
#define LSTATE_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/ltm.h"
#include "framework/script/lua/lzio.h"

#define EXTRA_STACK 5  // slots kept free above the stack's last usable slot
#define BASIC_CI_SIZE 8
#define BASIC_STACK_SIZE (2 * LUA_MINSTACK)  // plus EXTRA_STACK: 45 slots in all
#define MINSTRTABSIZE 32

#define LUA_MAXCALLS 4096   // call records a thread may hold
#define LUA_MAXCCALLS 200   // nested host calls and parser levels
#define LUAI_MAXSTACK 100000  // slots a thread may hold

struct stringtable {
  GCObject **hash;
  lu_hash nuse;  // number of elements
  int size;
};

// Flags of a call record.
#define CI_C (1 << 0)        // a host function
#define CI_YIELD (1 << 1)    // a host function that yielded
#define CI_FRESH (1 << 2)    // the first script frame of one luaV_execute

struct CallInfo {
  StkId base;  // first argument / register 0
  StkId top;   // top for this function
  StkId func;
  int state;
  int nresults;  // wanted results, LUA_MULTRET for all
  const Instruction *savedpc;
  int tailcalls;
  int lasthookpc;  // instruction the line hook last saw in this frame, -1 at entry
};

#define ci_func(ci) (clvalue((ci)->func))
#define isLua(ci) (!((ci)->state & CI_C))

struct global_State {
  stringtable strt;
  GCObject *rootgc;     // every collectable object except strings
  GCObject *rootudata;  // userdata, kept apart so finalisers can be found
  GCObject *tmudata;    // userdata whose finalisers are still to run
  Mbuffer buff;         // scratch buffer for the lexer and string joins
  lu_mem GCthreshold;
  lu_mem nblocks;       // bytes in use
  lu_mem memlimit;      // bytes the state may hold (MAX_SIZET: no limit)
  lua_CFunction panic;
  lua_Alloc frealloc;
  void *ud;
  TObject _registry;
  TObject _defaultmeta;
  TObject _typemeta[NUM_TAGS];  // one event table per type tag
  TObject _refread;  // a value read through a reference index for conversion: anchors its text
  lua_State *mainthread;
  LuaString *tmname[TM_N];
  LuaString *memerrmsg;
  int cdepth;  // nested host calls and resumes over all threads: bounds the C stack
  GCObject *grayhead;  // objects marked but not yet traversed
  GCObject *weakhead;  // weak tables found while marking
};

struct lua_State : GCObject {
  StkId top;
  StkId base;
  global_State *l_G;
  CallInfo *ci;
  StkId stack_last;  // last free slot in the stack
  StkId stack;
  int stacksize;
  CallInfo *end_ci;
  CallInfo *base_ci;
  unsigned short size_ci;
  unsigned short nCcalls;  // nested host calls (and parser levels)
  unsigned short baseCcalls;  // nCcalls when the current resume started
  lu_byte hookmask;
  lu_byte allowhook;
  lu_byte growing;  // the buffer-growth flag handed to the allocator
  int basehookcount;
  int hookcount;
  lua_Hook hook;
  TObject _gt;  // table of globals
  UpVal *openupval;
  GCObject *gclist;
  ptrdiff_t errfunc;  // stack offset of the current error handler
  int protectdepth;   // active protected calls of this thread
};

#define G(L) ((L)->l_G)
#define registry(L) (&G(L)->_registry)
#define defaultmeta(L) (&G(L)->_defaultmeta)
#define gt(L) (&(L)->_gt)

lua_State *luaE_newthread(lua_State *L);
void luaE_freethread(lua_State *L, lua_State *L1);

#endif

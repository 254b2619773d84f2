// The parser: a single pass from tokens to code, driving the code generator.
#ifndef LPARSER_H
#define LPARSER_H

#include "framework/script/lua/llex.h"
#include "framework/script/lua/lobject.h"
#include "framework/script/lua/ltable.h"
#include "framework/script/lua/lzio.h"

// Kinds of pending expression.
typedef enum {
  VVOID,       // no value
  VNIL,
  VTRUE,
  VFALSE,
  VK,          // info = constant index
  VLOCAL,      // info = local register
  VUPVAL,      // info = upvalue index
  VGLOBAL,     // info = index of the name constant
  VINDEXED,    // info = table register, aux = key (RK)
  VJMP,        // info = pc of the comparison's jump
  VRELOCABLE,  // info = pc of an instruction whose A is still free
  VNONRELOC,   // info = register holding the value
  VCALL        // info = pc of the call
} expkind;

struct expdesc {
  expkind k;
  int info, aux;
  int t;  // jumps taken when the value is true
  int f;  // jumps taken when the value is false
};

struct upvaldesc {
  expkind k;
  int info;
};

#define MAXVARS 200
#define MAXUPVALUES 32
#define MAXPARAMS 100
#define LUA_MAXPARSERLEVEL 200
#define MAXLOOPLEVEL 100

struct BlockCnt {
  BlockCnt *previous;
  int breaklist;
  int continuelist;
  int nactvar;  // active locals when the block was entered
  lu_byte upval;  // a local of this block is captured by a closure
  lu_byte isbreakable;  // the block of a loop
};

// State of the function being compiled.
struct FuncState {
  Proto *f;
  Table *h;  // constant -> index cache
  FuncState *prev;
  LexState *ls;
  lua_State *L;
  BlockCnt *bl;
  int pc;  // next instruction
  int lasttarget;  // pc of the last jump target
  int jpc;  // jumps pending to the next instruction
  int freereg;
  int nk;
  int np;
  int nlocvars;
  int nactvar;
  upvaldesc upvalues[MAXUPVALUES];
  int actvar[MAXVARS];  // indices into f->locvars
};

Proto *luaY_parser(lua_State *L, ZIO *z, Mbuffer *buff);

#endif

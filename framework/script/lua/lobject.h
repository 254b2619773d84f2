// The object model: tagged values and every collectable object the interpreter knows.
#ifndef LOBJECT_H
#define LOBJECT_H

#include <cstddef>
#include <cstdint>

#include "framework/script/lua/lopcodes.h"
#include "framework/script/lua/lua.h"

typedef unsigned char lu_byte;
typedef uint32_t lu_hash;
typedef size_t lu_mem;
typedef lua_WChar lu_wchar;

#define MAX_INT (INT32_MAX - 2)
#define MAX_SIZET (~(size_t)0 - 2)

// Internal tags beside the public ones (0-9).
#define LUA_TPROTO 10
#define LUA_TUPVAL 11
#define NUM_TAGS 11  // tags that have a per-type event table slot (0 to 10)

struct GCObject;
struct LuaString;
struct TWString;
struct Table;
struct Udata;
struct Proto;
struct UpVal;
union Closure;

union Value {
  GCObject *gc;
  void *p;
  lua_Number n;
  int b;
};

// A stack slot or table value: a tag and its payload.
struct TObject {
  int tt;
  Value value;
};

typedef TObject *StkId;

// Common header of collectable objects.
struct GCObject {
  GCObject *next;
  lu_byte tt;
  lu_byte marked;
};

// Not called TString: the framework has a string class of that name, and one program cannot hold
// two classes of one name.
struct LuaString : GCObject {
  lu_byte reserved;  // index of a reserved word + 1, or 0
  lu_hash hash;
  size_t len;
  // len + 1 chars follow
  char *data() { return reinterpret_cast<char *>(this + 1); }
  const char *data() const { return reinterpret_cast<const char *>(this + 1); }
};

struct TWString : GCObject {
  lu_byte reserved;  // always 0
  lu_hash hash;
  size_t len;  // in 16-bit units
  // len + 1 units follow
  lu_wchar *data() { return reinterpret_cast<lu_wchar *>(this + 1); }
  const lu_wchar *data() const { return reinterpret_cast<const lu_wchar *>(this + 1); }
};

struct alignas(16) Udata : GCObject {
  Table *metatable;
  size_t len;  // even: bytes of data; 1: a boxed pointer
  void *data() { return reinterpret_cast<char *>(this + 1); }
};

struct LocVar {
  LuaString *varname;
  int startpc;  // first point where the variable is active
  int endpc;    // first point where the variable is dead
};

// A compiled function.
struct Proto : GCObject {
  TObject *k;  // constants
  Instruction *code;
  Proto **p;  // functions defined inside
  int *lineinfo;  // line of each instruction
  LocVar *locvars;
  LuaString **upvalues;  // upvalue names
  LuaString *source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject *gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

struct UpVal : GCObject {
  TObject *v;  // the stack slot while open, &value once closed
  TObject value;
  UpVal *nextopen;  // the thread's open list, ordered by stack level (highest first)
};

struct ClosureHeader : GCObject {
  lu_byte isC;
  lu_byte nupvalues;
  GCObject *gclist;
  TObject g;  // environment table
};

struct CClosure : ClosureHeader {
  lua_CFunction f;
  TObject upvalue[1];
};

struct LClosure : ClosureHeader {
  Proto *p;
  UpVal *upvals[1];
};

union Closure {
  CClosure c;
  LClosure l;
};

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->c.isC)

struct Node {
  TObject i_key;
  TObject i_val;
  Node *next;  // chain of colliding keys
};

struct Table : GCObject {
  lu_byte flags;  // bit p set: metamethod p known absent
  lu_byte lsizenode;  // log2 of the hash part's size
  Table *metatable;
  TObject *array;
  Node *node;
  Node *firstfree;  // every free position lies below this
  GCObject *gclist;
  int sizearray;
};

#define lmod(s, size) (cast(int, (s) & ((size) - 1)))
#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

// Tag and payload access.
#define ttype(o) ((o)->tt)
#define ttisnil(o) (ttype(o) == LUA_TNIL)
#define ttisnumber(o) (ttype(o) == LUA_TNUMBER)
#define ttisstring(o) (ttype(o) == LUA_TSTRING)
#define ttiswstring(o) (ttype(o) == LUA_TWSTRING)
#define ttistable(o) (ttype(o) == LUA_TTABLE)
#define ttisfunction(o) (ttype(o) == LUA_TFUNCTION)
#define ttisboolean(o) (ttype(o) == LUA_TBOOLEAN)
#define ttisuserdata(o) (ttype(o) == LUA_TUSERDATA)
#define ttisthread(o) (ttype(o) == LUA_TTHREAD)
#define ttislightuserdata(o) (ttype(o) == LUA_TLIGHTUSERDATA)

#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define tsvalue(o) (static_cast<LuaString *>((o)->value.gc))
#define twsvalue(o) (static_cast<TWString *>((o)->value.gc))
#define uvalue(o) (static_cast<Udata *>((o)->value.gc))
#define clvalue(o) (reinterpret_cast<Closure *>((o)->value.gc))
#define hvalue(o) (static_cast<Table *>((o)->value.gc))
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (reinterpret_cast<lua_State *>((o)->value.gc))

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define setnvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TNUMBER; i_o->value.n = (x); }
#define chgnvalue(obj, x) ((obj)->value.n = (x))
#define setpvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TLIGHTUSERDATA; i_o->value.p = (x); }
#define setbvalue(obj, x) \
  { TObject *i_o = (obj); i_o->tt = LUA_TBOOLEAN; i_o->value.b = (x); }
#define setgcovalue(obj, x, tag) \
  { TObject *i_o = (obj); i_o->tt = (tag); i_o->value.gc = (GCObject *)(x); }
#define setsvalue(obj, x) setgcovalue(obj, x, LUA_TSTRING)
#define setwsvalue(obj, x) setgcovalue(obj, x, LUA_TWSTRING)
#define setuvalue(obj, x) setgcovalue(obj, x, LUA_TUSERDATA)
#define setthvalue(obj, x) setgcovalue(obj, x, LUA_TTHREAD)
#define setclvalue(obj, x) setgcovalue(obj, x, LUA_TFUNCTION)
#define sethvalue(obj, x) setgcovalue(obj, x, LUA_TTABLE)
#define setptvalue(obj, x) setgcovalue(obj, x, LUA_TPROTO)
#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)
#define setobj(obj1, obj2) \
  { const TObject *o2 = (obj2); TObject *o1 = (obj1); o1->tt = o2->tt; o1->value = o2->value; }

// Aliases kept for code that distinguishes the direction of a copy.
#define setobjs2s setobj
#define setobj2s setobj
#define setsvalue2s setsvalue
#define setobjt2t setobj
#define setobj2t setobj
#define setobj2n setobj
#define setsvalue2n setsvalue


#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

// The text of a string / units of a wide string.
#define getstr(ts) ((ts)->data())
#define svalue(o) getstr(tsvalue(o))
#define getwstr(ts) ((ts)->data())
#define wsvalue(o) getwstr(twsvalue(o))

// Size hints of table constructors are stored as "floating bytes": eeeeexxx = xxx * 2^eeeee.
// Exponents of 28 and more (possible in a loaded chunk) saturate instead of overflowing; the
// table then refuses the size.
#define fb2int(x) (((x) >> 3) >= 28 ? MAX_INT : ((x) & 7) << ((x) >> 3))

extern const TObject luaO_nilobject;

int luaO_log2(unsigned int x);
int luaO_int2fb(unsigned int x);
int luaO_rawequalObj(const TObject *t1, const TObject *t2);
int luaO_str2d(const char *s, lua_Number *result);
int luaO_wstr2d(const lu_wchar *s, lua_Number *result);
const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp);
const char *luaO_pushfstring(lua_State *L, const char *fmt, ...);
void luaO_chunkid(char *out, const char *source, int len);

// Number formatting used by every number-to-text conversion.
#define LUA_NUMBER_FMT "%.14g"
#define lua_number2str(s, n) luaO_number2str((s), (n))
// Formats n as LUA_NUMBER_FMT does into a buffer of 32 chars; returns the length.
int luaO_number2str(char *s, lua_Number n);
#define lua_str2number(s, p) strtod((s), (p))

#endif

// The auxiliary library, written only against the public API.
#include "framework/script/lua/lauxlib.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/TFile.h"
#include "framework/script/lua/lua.h"

namespace {

// Turns a negative stack index into an absolute one so it still names the same slot after more
// values are pushed. Positive indices and pseudo-indices such as the registry pass through
// unchanged. Example: with 5 values on the stack, -2 becomes 5 - 2 + 1 = 4.
int abs_index(lua_State *L, int i) {
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

// Raises the argument error with the expected type named from its tag.
int tag_error(lua_State *L, int narg, int tag) { return luaL_typerror(L, narg, lua_typename(L, tag)); }

}  // namespace

// Names the function from the frame at level 0. With no such frame, the message carries only the
// argument number.
LUALIB_API int luaL_argerror(lua_State *L, int narg, const char *extramsg) {
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) return luaL_error(L, "bad argument #%d (%s)", narg, extramsg);
  lua_getinfo(L, "n", &ar);
  // In a method call, self counts as argument 1, so reported numbers shift down by one and
  // argument 1 becomes a complaint about self. Example: narg 2 in `obj:f(x)` is reported as #1.
  if (strcmp(ar.namewhat, "method") == 0) {
    narg--;
    if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", ar.name, extramsg);
  }
  if (ar.name == nullptr) ar.name = "?";
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, ar.name, extramsg);
}

LUALIB_API int luaL_typerror(lua_State *L, int narg, const char *tname) {
  // The message is pushed so it stays alive while luaL_argerror formats it. luaL_error raises, so
  // control does not come back here.
  const char *msg = lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

// Level 1 is the caller of the function at level 0. An empty string is pushed when the level does
// not exist or has no current line. Either way exactly one string is pushed, which luaL_error
// relies on for its two-value concat.
LUALIB_API void luaL_where(lua_State *L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

// Pushes the position prefix, then the formatted text, joins them and raises. The int return only
// lets callers write `return luaL_error(...)`.
LUALIB_API int luaL_error(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

// Linear search of a null-terminated list. Duplicates resolve to the earliest index, and a missing
// name gives -1.
LUALIB_API int luaL_findstring(const char *name, const char *const list[]) {
  for (int i = 0; list[i]; i++) {
    if (strcmp(list[i], name) == 0) return i;
  }
  return -1;
}

// Either way one table is left on top. An existing name returns 0 with the registered table.
// Otherwise a new table is registered under the name, the name under the table, and 1 is returned.
LUALIB_API int luaL_newmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return 0;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushstring(L, tname);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[name] = metatable
  lua_pushvalue(L, -1);
  lua_pushstring(L, tname);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[metatable] = name
  return 1;
}

LUALIB_API void luaL_getmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Compares metatables by raw identity and pops both before returning. A value with no metatable or
// another one gives nullptr rather than an error, so callers must check the result.
LUALIB_API void *luaL_checkudata(lua_State *L, int ud, const char *tname) {
  if (!lua_getmetatable(L, ud)) return nullptr;
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_rawequal(L, -1, -2)) {
    lua_pop(L, 2);
    return nullptr;
  }
  lua_pop(L, 2);
  return lua_touserdata(L, ud);
}

LUALIB_API void luaL_checkstack(lua_State *L, int space, const char *mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

LUALIB_API void luaL_checktype(lua_State *L, int narg, int t) {
  if (lua_type(L, narg) != t) tag_error(L, narg, t);
}

LUALIB_API void luaL_checkany(lua_State *L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

// Anything lua_tostring cannot give as text raises the type error. The length is read from the
// same slot after that call.
LUALIB_API const char *luaL_checklstring(lua_State *L, int narg, size_t *len) {
  const char *s = lua_tostring(L, narg);
  if (!s) tag_error(L, narg, LUA_TSTRING);
  if (len) *len = lua_strlen(L, narg);
  return s;
}

// None or nil yields the default, with length strlen(def), or 0 for a null default.
LUALIB_API const char *luaL_optlstring(lua_State *L, int narg, const char *def, size_t *len) {
  if (lua_isnoneornil(L, narg)) {
    if (len) *len = def ? strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

// Only a real wide string passes; a narrow string or a number raises the type error.
LUALIB_API const lua_WChar *luaL_checkwstring(lua_State *L, int narg, size_t *len) {
  if (lua_type(L, narg) != LUA_TWSTRING) tag_error(L, narg, LUA_TWSTRING);
  if (len) *len = lua_strlen(L, narg);
  return lua_towstring(L, narg);
}

// lua_tonumber yields 0 for non-numbers, so the isnumber test runs only on a 0 result. This lets a
// genuine zero argument through.
LUALIB_API lua_Number luaL_checknumber(lua_State *L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  if (d == 0 && !lua_isnumber(L, narg)) tag_error(L, narg, LUA_TNUMBER);
  return d;
}

LUALIB_API lua_Number luaL_optnumber(lua_State *L, int narg, lua_Number def) {
  if (lua_isnoneornil(L, narg)) return def;
  return luaL_checknumber(L, narg);
}

// Both lookups are raw. On success the field replaces the metatable on the stack, leaving one
// value. A missing metatable or nil field leaves nothing and returns 0.
LUALIB_API int luaL_getmetafield(lua_State *L, int obj, const char *event) {
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);
  return 1;
}

// The index is made absolute first because luaL_getmetafield pushes a value, which would shift a
// negative index. The field is called with the object as its only argument and one result is kept.
LUALIB_API int luaL_callmeta(lua_State *L, int obj, const char *event) {
  obj = abs_index(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

// Expects nup upvalues on top. Without a library name, the target table must already sit just
// below them. With one, the global of that name is fetched or created.
LUALIB_API void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup) {
  if (libname) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    // Moves the library table beneath the upvalues so they stay contiguous on top.
    lua_insert(L, -(nup + 1));
  }
  for (; l->name; l++) {
    lua_pushstring(L, l->name);
    // Each push shifts the stack, so the same index walks through the upvalues in order. Example
    // with nup 2: from T,u1,u2,name, index -3 copies u1, then index -3 again copies u2.
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    // The closure has consumed the copies, leaving table, upvalues, name, closure, so the table is
    // at -(nup+3).
    lua_settable(L, -(nup + 3));
  }
  // Drops the upvalues; with a library name, its table is left on top.
  lua_pop(L, nup);
}

// Table sizes: the field "n", else a size recorded in a weak-keyed registry table, else the
// count of consecutive non-nil entries from 1.

namespace {

// The number on top as an int by the interpreter's one rule (NaN and huge values are no
// undefined conversion), or -1 when it is no number; pops `topop' values.
int checkint(lua_State *L, int topop) {
  int n = lua_isnumber(L, -1) ? static_cast<int>(luaI_truncate64(lua_tonumber(L, -1))) : -1;
  lua_pop(L, topop);
  return n;
}

// Pushes exactly one value: the sizes table, created on first use. Weak keys mean recording a size
// does not keep the measured table alive.
void getsizes(lua_State *L) {
  lua_pushliteral(L, "LUA_SIZES");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    // The table serves as its own metatable, so the __mode field set next on it makes its keys
    // weak.
    lua_setmetatable(L, -2);  // its own metatable, weak in its keys
    lua_pushliteral(L, "__mode");
    lua_pushliteral(L, "k");
    lua_rawset(L, -3);
    lua_pushliteral(L, "LUA_SIZES");
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

}  // namespace

LUALIB_API void luaL_setn(lua_State *L, int t, int n) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  // A numeric, non-negative "n" field takes precedence and is overwritten. Otherwise the size is
  // recorded in the sizes table keyed by the table itself.
  if (checkint(L, 1) >= 0) {
    lua_pushliteral(L, "n");
    lua_pushnumber(L, static_cast<lua_Number>(n));
    lua_rawset(L, t);
  } else {
    getsizes(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, static_cast<lua_Number>(n));
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

// The fallback scan stops at the first nil, so holes cut the count short. Example: {1, 2, nil, 4}
// with no "n" and no recorded size gives 2.
LUALIB_API int luaL_getn(lua_State *L, int t) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  int n = checkint(L, 1);
  if (n >= 0) return n;
  getsizes(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  // Pops both the looked-up size and the sizes table.
  n = checkint(L, 2);
  if (n >= 0) return n;
  for (n = 1;; n++) {
    lua_rawgeti(L, t, n);
    if (lua_isnil(L, -1)) break;
    lua_pop(L, 1);
  }
  // Pops the nil that ended the scan. n is one past the last non-nil index, hence n - 1.
  lua_pop(L, 1);
  return n - 1;
}

// Buffers ----------------------------------------------------------------------------------------

#define bufflen(B) ((B)->p - (B)->buffer)
// Bytes still free in the fixed array. LIMIT below is the piece count at which adjuststack joins
// regardless of lengths.
#define bufffree(B) (static_cast<size_t>(LUAL_BUFFERSIZE - bufflen(B)))
#define LIMIT (LUA_MINSTACK / 2)

namespace {

// Pushes the collected bytes as one piece and counts it in lvl. An empty buffer pushes nothing and
// returns 0. Wide bytes are first copied into an array of units, so the push sees aligned
// lua_WChar values, l/2 of them.
int emptybuffer(luaL_Buffer *B) {
  size_t l = static_cast<size_t>(bufflen(B));
  if (l == 0) return 0;
  if (B->wide) {
    lua_WChar units[LUAL_BUFFERSIZE / 2];
    memcpy(units, B->buffer, l & ~static_cast<size_t>(1));
    lua_pushlwstring(B->L, units, l / 2);
  } else {
    lua_pushlstring(B->L, B->buffer, l);
  }
  B->p = B->buffer;
  B->lvl++;
  return 1;
}

// Joins pieces on the stack so that it never holds more than a few of them.
void adjuststack(luaL_Buffer *B) {
  // Starting at the top piece, absorbs the piece below while the joined run is longer than it,
  // then concatenates. Example: pieces 100, 10, 20 (top last): 20 > 10 absorbs, 30 > 100 fails, so
  // two pieces join and the stack holds 100, 30.
  if (B->lvl <= 1) return;
  lua_State *L = B->L;
  int toget = 1;
  size_t toplen = lua_strlen(L, -1);
  do {
    size_t l = lua_strlen(L, -(toget + 1));
    // The first test forces joining whenever LIMIT or more pieces would remain.
    if (B->lvl - toget + 1 >= LIMIT || toplen > l) {
      toplen += l;
      toget++;
    } else {
      break;
    }
  } while (toget < B->lvl);
  lua_concat(L, toget);
  // toget pieces became one.
  B->lvl = B->lvl - toget + 1;
}

}  // namespace

// Returns the start of the now empty array. Callers may write up to LUAL_BUFFERSIZE bytes there
// and then record them with luaL_addsize.
LUALIB_API char *luaL_prepbuffer(luaL_Buffer *B) {
  if (emptybuffer(B)) adjuststack(B);
  return B->buffer;
}

// Copies byte by byte through luaL_putchar, which flushes whenever the array is full.
LUALIB_API void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l) {
  while (l--) luaL_putchar(B, *s++);
}

LUALIB_API void luaL_addwlstring(luaL_Buffer *B, const lua_WChar *s, size_t l) {
  for (size_t i = 0; i < l; i++) {
    // Flushes only when less than a whole unit is free, so no unit is split across two pieces.
    // memcpy is used because p is a char pointer with no lua_WChar alignment.
    if (bufffree(B) < sizeof(lua_WChar)) luaL_prepbuffer(B);
    memcpy(B->p, &s[i], sizeof(lua_WChar));
    B->p += sizeof(lua_WChar);
  }
}

LUALIB_API void luaL_addstring(luaL_Buffer *B, const char *s) { luaL_addlstring(B, s, strlen(s)); }

// Leaves exactly one string, and lvl 1 records that. It is an empty string of the buffer's kind
// when nothing was added, otherwise the join of all pieces.
LUALIB_API void luaL_pushresult(luaL_Buffer *B) {
  emptybuffer(B);
  if (B->lvl == 0) {
    if (B->wide) lua_pushlwstring(B->L, nullptr, 0);
    else lua_pushlstring(B->L, "", 0);
  } else if (B->lvl > 1) {
    lua_concat(B->L, B->lvl);
  }
  B->lvl = 1;
}

namespace {

// Gives the value on top the buffer's kind: a narrow string is widened one unit per byte, a wide
// string narrowed to the low byte of each unit; a number becomes the buffer's kind of text.
void matchBufferKind(luaL_Buffer *B) {
  lua_State *L = B->L;
  int t = lua_type(L, -1);
  if (B->wide && t == LUA_TNUMBER) {
    lua_towstring(L, -1);
  } else if (B->wide && t == LUA_TSTRING) {
    size_t n = lua_strlen(L, -1);
    const unsigned char *s = reinterpret_cast<const unsigned char *>(lua_tostring(L, -1));
    // Reading through unsigned char keeps high bytes from sign-extending. Byte 0xE9 becomes unit
    // 0x00E9.
    std::vector<lua_WChar> units(s, s + n);
    lua_pushlwstring(L, units.data(), n);
    lua_replace(L, -2);
  } else if (!B->wide && t == LUA_TWSTRING) {
    size_t n = lua_strlen(L, -1);
    const lua_WChar *w = lua_towstring(L, -1);
    // Each unit is narrowed by conversion to char. Example: unit 0x0141 becomes byte 0x41.
    std::string bytes(w, w + n);
    lua_pushlstring(L, bytes.data(), n);
    lua_replace(L, -2);
  }
}

}  // namespace

// The value must be on top, directly above the buffer's pieces. If it fits in the free space it is
// copied in and popped. Otherwise it stays on the stack as a piece of its own.
LUALIB_API void luaL_addvalue(luaL_Buffer *B) {
  lua_State *L = B->L;
  matchBufferKind(B);
  size_t vl = lua_strlen(L, -1);
  size_t bytes = B->wide ? vl * sizeof(lua_WChar) : vl;
  // A wide value of 10 units needs 20 bytes of space.
  if (bytes <= bufffree(B)) {
    const void *src = B->wide ? static_cast<const void *>(lua_towstring(L, -1)) : lua_tostring(L, -1);
    if (bytes) memcpy(B->p, src, bytes);
    B->p += bytes;
    lua_pop(L, 1);
  } else {
    // The buffered bytes must precede the value in the result, so the flushed piece is moved under
    // it before the value is counted as a piece.
    if (emptybuffer(B)) lua_insert(L, -2);  // the buffer's piece goes below the value
    B->lvl++;
    adjuststack(B);
  }
}

// Pieces live at the top of L's stack and are addressed through lvl at negative indices. Values
// left above them while the buffer is in use would be joined in their place.
LUALIB_API void luaL_buffinit(lua_State *L, luaL_Buffer *B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

LUALIB_API void luaL_wbuffinit(lua_State *L, luaL_Buffer *B) {
  luaL_buffinit(L, B);
  B->wide = 1;
}

// References --------------------------------------------------------------------------------------

#define FREELIST_REF 1
#define RESERVED_REFS 2

// Pops the top value into t at a fresh integer key and returns that key; nil is popped and gives
// LUA_REFNIL. Slot FREELIST_REF heads a chain of freed keys, each freed slot holding the next.
// Keys up to RESERVED_REFS are never handed out.
LUALIB_API int luaL_ref(lua_State *L, int t) {
  t = abs_index(L, t);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return LUA_REFNIL;
  }
  lua_rawgeti(L, t, FREELIST_REF);
  // lua_tonumber gives 0 for an absent head, meaning no freed key. Trace: unref(5) then unref(3)
  // leaves head 3 and t[3] = 5. The next ref takes 3 and moves 5 into the head.
  int ref = static_cast<int>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  if (ref != 0) {
    lua_rawgeti(L, t, ref);
    lua_rawseti(L, t, FREELIST_REF);
  } else {
    // Example: an empty table has size 0, raised to 2, so the key is 3 and the size becomes 3.
    ref = luaL_getn(L, t);
    if (ref < RESERVED_REFS) ref = RESERVED_REFS;
    ref++;
    luaL_setn(L, t, ref);
  }
  // Pops the value into the chosen slot.
  lua_rawseti(L, t, ref);
  return ref;
}

// Negative refs, which includes LUA_REFNIL and LUA_NOREF, are ignored. The freed slot stores the
// old head and becomes the new one, so the most recently freed key is reused first.
LUALIB_API void luaL_unref(lua_State *L, int t, int ref) {
  if (ref < 0) return;
  t = abs_index(L, t);
  lua_rawgeti(L, t, FREELIST_REF);
  lua_rawseti(L, t, ref);
  lua_pushnumber(L, static_cast<lua_Number>(ref));
  lua_rawseti(L, t, FREELIST_REF);
}

// Loading ----------------------------------------------------------------------------------------

namespace {

struct LoadF {
  TFile file;
  int readError = 0;  // errno of the first failed read; the loader sees a failed read as the end
  char buff[LUAL_BUFFERSIZE];

  unsigned read(void *buffer, unsigned size) {
    unsigned count = file.Read(buffer, size);
    // Only the first failure is kept. A reported error with errno 0 is stored as EIO, so a nonzero
    // readError always means a failed read.
    if (readError == 0 && file.Error()) readError = errno ? errno : EIO;
    return count;
  }
};

// A zero count ends lua_load, whether from end of file or a failed read. luaL_loadfile tells the
// two apart through readError.
const char *getF(lua_State *, void *ud, size_t *size) {
  LoadF *lf = static_cast<LoadF *>(ud);
  *size = lf->read(lf->buff, LUAL_BUFFERSIZE);
  return (*size > 0) ? lf->buff : nullptr;
}

// Pushes "cannot read name: reason" and removes the chunk name at fnameindex. An error of 0 is
// reported as ENOENT.
int errfile(lua_State *L, const char *filename, int fnameindex, int error) {
  lua_pushfstring(L, "cannot read %s: %s", filename, strerror(error ? error : ENOENT));
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

struct LoadS {
  const char *s;
  size_t size;
};

// Hands out the whole string in one call, then zeroes size so the next call ends the load. An
// empty buffer gives no data at all.
const char *getS(lua_State *, void *ud, size_t *size) {
  LoadS *ls = static_cast<LoadS *>(ud);
  if (ls->size == 0) return nullptr;
  *size = ls->size;
  ls->size = 0;
  return ls->s;
}

}  // namespace

// Reads through the framework's files, so asset names, path prefixes and pack files apply.
LUALIB_API int luaL_loadfile(lua_State *L, const char *filename) {
  // Every exit removes the chunk name pushed here. On success only the loaded function or
  // lua_load's error message remains.
  int fnameindex = lua_gettop(L) + 1;
  if (filename == nullptr) {
    // A placeholder at fnameindex gives errfile something to remove.
    lua_pushliteral(L, "");
    return errfile(L, "(null)", fnameindex, EINVAL);
  }
  lua_pushfstring(L, "@%s", filename);
  LoadF lf;
  // Reset so an Open that fails without setting errno is reported as ENOENT.
  errno = 0;
  if (!lf.file.Open(filename, kFileModeReadText)) return errfile(L, filename, fnameindex, errno);
  unsigned char first = 0;
  // A first byte that is neither space nor printable reopens the file in binary mode. Otherwise
  // the file is rewound. An empty file reads 0 bytes and takes the rewind path.
  if (lf.read(&first, 1) == 1 && !isspace(first) && !isprint(first)) {
    // A precompiled chunk or a UTF-16 text: its bytes must reach the loader unchanged.
    lf.file.Close();
    errno = 0;
    if (!lf.file.Open(filename, kFileModeReadBinary)) return errfile(L, filename, fnameindex, errno);
  } else {
    lf.file.Seek(0, kSeekFromStart);
  }
  // The chunk name passed is the "@filename" string pushed at fnameindex.
  int status = lua_load(L, getF, &lf, lua_tostring(L, -1));
  if (lf.readError != 0) {
    // The chunk stopped where the read failed: whatever it compiled to is not the file.
    lua_settop(L, fnameindex);
    // lua_settop has cut the stack back to the chunk name, which errfile replaces with the
    // message.
    return errfile(L, filename, fnameindex, lf.readError);
  }
  lua_remove(L, fnameindex);
  return status;
}

// name becomes the chunk name. buff is handed out by getS during this call, so it only needs to
// stay valid until the call returns.
LUALIB_API int luaL_loadbuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  LoadS ls;
  ls.s = buff;
  ls.size = size;
  return lua_load(L, getS, &ls, name);
}

namespace {

// On failure the message is on top. It is passed to a global _ALERT function if there is one,
// otherwise printed to stderr, and is gone from the stack either way.
void callalert(lua_State *L, int status) {
  if (status == 0) return;
  lua_pushliteral(L, "_ALERT");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    lua_insert(L, -2);
    lua_call(L, 1, 0);
  } else {
    const char *msg = lua_tostring(L, -2);
    fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
    lua_pop(L, 2);
  }
}

// The chunk runs only if loading succeeded, with all its results kept. A load or run failure goes
// to callalert.
int aux_do(lua_State *L, int status) {
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  callalert(L, status);
  return status;
}

}  // namespace

LUALIB_API int lua_dofile(lua_State *L, const char *filename) { return aux_do(L, luaL_loadfile(L, filename)); }

LUALIB_API int lua_dobuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  return aux_do(L, luaL_loadbuffer(L, buff, size, name));
}

// The source string itself serves as the chunk name.
LUALIB_API int lua_dostring(lua_State *L, const char *str) { return lua_dobuffer(L, str, strlen(str), str); }

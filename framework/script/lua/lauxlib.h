// The auxiliary library: argument checks, buffers (narrow and wide), references, loaders.
#ifndef LAUXLIB_H
#define LAUXLIB_H

#include <stdio.h>

#include "framework/script/lua/lua.h"
#include "framework/script/lua/ltruncate.h"

// Gives the library functions external linkage.
#define LUALIB_API extern

// One entry for luaL_openlib. A list ends with an entry whose name is null.
typedef struct luaL_reg {
  const char *name;
  lua_CFunction func;
} luaL_reg;

LUALIB_API void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup);
LUALIB_API int luaL_getmetafield(lua_State *L, int obj, const char *e);
LUALIB_API int luaL_callmeta(lua_State *L, int obj, const char *e);
LUALIB_API int luaL_typerror(lua_State *L, int narg, const char *tname);
LUALIB_API int luaL_argerror(lua_State *L, int numarg, const char *extramsg);
LUALIB_API const char *luaL_checklstring(lua_State *L, int numArg, size_t *l);
LUALIB_API const char *luaL_optlstring(lua_State *L, int numArg, const char *def, size_t *l);
LUALIB_API const lua_WChar *luaL_checkwstring(lua_State *L, int numArg, size_t *l);
LUALIB_API lua_Number luaL_checknumber(lua_State *L, int numArg);
LUALIB_API lua_Number luaL_optnumber(lua_State *L, int nArg, lua_Number def);

LUALIB_API void luaL_checkstack(lua_State *L, int sz, const char *msg);
LUALIB_API void luaL_checktype(lua_State *L, int narg, int t);
LUALIB_API void luaL_checkany(lua_State *L, int narg);

LUALIB_API int luaL_newmetatable(lua_State *L, const char *tname);
LUALIB_API void luaL_getmetatable(lua_State *L, const char *tname);
// Returns null rather than raising when the value does not carry the named metatable.
LUALIB_API void *luaL_checkudata(lua_State *L, int ud, const char *tname);

LUALIB_API void luaL_where(lua_State *L, int lvl);
LUALIB_API int luaL_error(lua_State *L, const char *fmt, ...);

LUALIB_API int luaL_findstring(const char *st, const char *const lst[]);

LUALIB_API int luaL_ref(lua_State *L, int t);
LUALIB_API void luaL_unref(lua_State *L, int t, int ref);

LUALIB_API int luaL_getn(lua_State *L, int t);
LUALIB_API void luaL_setn(lua_State *L, int t, int n);

LUALIB_API int luaL_loadfile(lua_State *L, const char *filename);
LUALIB_API int luaL_loadbuffer(lua_State *L, const char *buff, size_t sz, const char *name);

// Raises the argument error only when cond is false. Because it expands to a bare if, an else
// written after it would bind to that if.
#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), NULL))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), NULL))
// Integer arguments are truncated by the interpreter's one number-to-integer rule.
#define luaL_checkint(L, n) ((int)luaI_truncate64(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) ((long)luaI_truncate64(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) ((int)luaI_truncate64(luaL_optnumber(L, n, (lua_Number)(d))))
#define luaL_optlong(L, n, d) ((long)luaI_truncate64(luaL_optnumber(L, n, (lua_Number)(d))))

// String buffers. A buffer opened by luaL_wbuffinit collects 16-bit units and its pieces are
// wide strings.
#define LUAL_BUFFERSIZE 512

// Bytes gather in buffer. When it fills, they are pushed as a piece on L's stack and counted in
// lvl until luaL_pushresult joins the pieces.
typedef struct luaL_Buffer {
  char *p;  // current position in buffer
  int lvl;  // number of pieces on the stack
  // Nonzero for a buffer from luaL_wbuffinit. Its bytes are then 16-bit units, two bytes each, and
  // its pieces are wide strings.
  int wide;
  lua_State *L;
  char buffer[LUAL_BUFFERSIZE];
} luaL_Buffer;

// Flushes through luaL_prepbuffer only once p has reached the end of the array, then stores the
// byte and advances p.
#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))
// Records n bytes written directly at the pointer luaL_prepbuffer returned. n must not exceed the
// free space.
#define luaL_addsize(B, n) ((B)->p += (n))

LUALIB_API void luaL_buffinit(lua_State *L, luaL_Buffer *B);
LUALIB_API void luaL_wbuffinit(lua_State *L, luaL_Buffer *B);
LUALIB_API char *luaL_prepbuffer(luaL_Buffer *B);
LUALIB_API void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l);
LUALIB_API void luaL_addwlstring(luaL_Buffer *B, const lua_WChar *s, size_t l);
LUALIB_API void luaL_addstring(luaL_Buffer *B, const char *s);
LUALIB_API void luaL_addvalue(luaL_Buffer *B);
LUALIB_API void luaL_pushresult(luaL_Buffer *B);

// Loading and running in one step; errors go to the global _ALERT or to stderr.
LUALIB_API int lua_dofile(lua_State *L, const char *filename);
LUALIB_API int lua_dostring(lua_State *L, const char *str);
LUALIB_API int lua_dobuffer(lua_State *L, const char *buff, size_t sz, const char *n);

// References into a table (normally the registry).
#define LUA_NOREF (-2)
// luaL_ref returns this for nil. luaL_unref ignores it and LUA_NOREF, like any negative value.
#define LUA_REFNIL (-1)

// A false lock raises an error instead of creating a reference.
#define lua_ref(L, lock) \
  ((lock) ? luaL_ref(L, LUA_REGISTRYINDEX) : (lua_pushstring(L, "unlocked references are obsolete"), lua_error(L), 0))
#define lua_unref(L, ref) luaL_unref(L, LUA_REGISTRYINDEX, (ref))
// Pushes the registry slot for ref. A freed slot holds a link in the free chain, so only live refs
// should be read.
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, ref)

#endif

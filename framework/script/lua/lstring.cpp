/*
 * Interns narrow and wide strings in one shared chained hash table and allocates userdata blocks.
 * Both string kinds are hashed by hashUnits and looked up in their bucket, where only entries with
 * the matching type tag are compared. On a miss the string is allocated, always zero-terminated,
 * and pushed at the head of its bucket by linkIntoTable, which doubles the table once entries
 * outnumber buckets. Wide strings lower the collector's count by the gap between their real block
 * size and wstringcost when made, and luaS_freewstr adds the same gap back. Plain userdata always
 * have even lengths, while boxed pointers have length 1, which is how luaS_udataptr tells them
 * apart.
 */
#include "framework/script/lua/lstring.h"

#include <cstring>

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"

void luaS_freeall(lua_State *L) {
  // Frees only the bucket array; the strings chained in it are not freed here.
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size, GCObject *);
}

void luaS_resize(lua_State *L, int newsize) {
  GCObject **newhash = luaM_newvector(L, newsize, GCObject *);
  stringtable *tb = &G(L)->strt;
  // New buckets must start empty, since every chain is built by pushing onto its head.
  for (int i = 0; i < newsize; i++) newhash[i] = nullptr;
  for (int i = 0; i < tb->size; i++) {
    GCObject *p = tb->hash[i];
    while (p) {
      GCObject *next = p->next;
      // Both kinds share the table, so the tag picks which struct's stored hash to read; nothing
      // is rehashed from the characters.
      lu_hash h = (p->tt == LUA_TSTRING) ? static_cast<LuaString *>(p)->hash : static_cast<TWString *>(p)->hash;
      int h1 = lmod(h, newsize);
      p->next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, GCObject *);
  tb->size = newsize;
  tb->hash = newhash;
}

namespace {
// The one hash of both string kinds; long strings sample every step-th unit.
template <typename Unit>
lu_hash hashUnits(const Unit *str, size_t l) {
  lu_hash h = static_cast<lu_hash>(l);
  // Strings of 31 units or fewer hash every unit. For l = 100 the step is 4, and the 25 units at
  // indices 99, 95, ..., 3 are mixed in. For l = 0 the loop never runs and the hash is 0.
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + static_cast<lu_hash>(str[l1 - 1]));
  return h;
}

void linkIntoTable(lua_State *L, GCObject *o, lu_hash h) {
  stringtable *tb = &G(L)->strt;
  h = lmod(h, tb->size);
  o->next = tb->hash[h];
  tb->hash[h] = o;
  tb->nuse++;
  // The cap keeps size * 2 within int.
  if (tb->nuse > static_cast<lu_hash>(tb->size) && tb->size <= MAX_INT / 2) luaS_resize(L, tb->size * 2);
}
}  // namespace

LuaString *luaS_newlstr(lua_State *L, const char *str, size_t l) {
  lu_hash h = hashUnits(reinterpret_cast<const unsigned char *>(str), l);
  for (GCObject *o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->next) {
    // Wide strings can share the bucket, so they are skipped.
    if (o->tt != LUA_TSTRING) continue;
    LuaString *ts = static_cast<LuaString *>(o);
    // For an empty string the length check alone decides, and memcmp is not called.
    if (ts->len == l && (l == 0 || memcmp(str, getstr(ts), l) == 0)) return ts;
  }
  LuaString *ts = cast(LuaString *, luaM_malloc(L, sizestring(l)));
  ts->tt = LUA_TSTRING;
  ts->marked = 0;
  ts->reserved = 0;
  ts->hash = h;
  ts->len = l;
  if (l) memcpy(ts->data(), str, l);
  // The terminator is always written, even for l = 0, so the data can be read as a C string.
  ts->data()[l] = '\0';
  linkIntoTable(L, ts, h);
  return ts;
}

TWString *luaS_newlwstr(lua_State *L, const lu_wchar *str, size_t l) {
  lu_hash h = hashUnits(str, l);
  for (GCObject *o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->next) {
    if (o->tt != LUA_TWSTRING) continue;
    TWString *ts = static_cast<TWString *>(o);
    if (ts->len == l && (l == 0 || memcmp(str, getwstr(ts), l * sizeof(lu_wchar)) == 0)) return ts;
  }
  TWString *ts = cast(TWString *, luaM_malloc(L, sizewstring(l)));
  // Every size in both macros adds the same per-unit bytes, so this lowers nblocks by exactly
  // sizeof(TWString) - 16. The static assertion below keeps that gap from going negative in the
  // unsigned count.
  G(L)->nblocks -= sizewstring(l) - wstringcost(l);
  ts->tt = LUA_TWSTRING;
  ts->marked = 0;
  ts->reserved = 0;
  ts->hash = h;
  ts->len = l;
  if (l) memcpy(ts->data(), str, l * sizeof(lu_wchar));
  ts->data()[l] = 0;
  linkIntoTable(L, ts, h);
  return ts;
}

static_assert(sizeof(TWString) >= 16, "a wide string's block must not be counted above its size");

void luaS_freewstr(lua_State *L, TWString *ts) {
  // The allocator gets the block's real size; the count gives back what creation counted.
  G(L)->nblocks += sizewstring(ts->len) - wstringcost(ts->len);
  luaM_free(L, ts, sizewstring(ts->len));
}

size_t luaS_wstrlen(const lu_wchar *s) {
  // s must be zero-terminated; the result counts the units before the first zero.
  size_t n = 0;
  while (s[n]) n++;
  return n;
}

namespace {
Udata *newUdataBlock(lua_State *L, size_t len, size_t bytes) {
  Udata *u = cast(Udata *, luaM_malloc(L, sizeudata(bytes)));
  u->marked = 0;
  u->tt = LUA_TUSERDATA;
  // The recorded length can differ from the allocated bytes: a boxed pointer records 1 but
  // allocates room for one pointer.
  u->len = len;
  TObject *meta = &G(L)->_typemeta[LUA_TUSERDATA];
  // The userdata type's event table is used when one is set; otherwise the default metatable is
  // used.
  u->metatable = ttistable(meta) ? hvalue(meta) : hvalue(defaultmeta(L));
  // Userdata go on the rootudata list rather than into the string table.
  u->next = G(L)->rootudata;
  G(L)->rootudata = u;
  return u;
}
}  // namespace

// Lengths are kept even so that an odd length can flag a boxed pointer.
Udata *luaS_newudata(lua_State *L, size_t s) {
  // For example, a request for 5 bytes allocates and records 6.
  if (s & 1) s++;
  if (s > MAX_SIZET - sizeof(Udata)) luaD_throw(L, LUA_ERRMEM);
  return newUdataBlock(L, s, s);
}

Udata *luaS_newboxed(lua_State *L, void *p) {
  Udata *u = newUdataBlock(L, 1, sizeof(void *));
  // memcpy copies the pointer's bytes without assuming the data area is aligned for a pointer.
  memcpy(u->data(), &p, sizeof p);
  return u;
}

void *luaS_udataptr(Udata *u) {
  if (u->len & 1) {
    void *p;
    memcpy(&p, u->data(), sizeof p);
    return p;
  }
  return u->data();
}

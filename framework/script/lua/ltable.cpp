// Keys 1..sizearray live in the array part; all others in a hash part of 2^lsizenode nodes.
// Colliding keys chain through free nodes; a node outside its key's main position is moved away
// when that position's owner arrives, so every chain starts at its main position.
#include "framework/script/lua/ltable.h"

#include <cmath>
#include <cstring>

#include "framework/script/lua/ldebug.h"
#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lgc.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"

#define MAXBITS 24
#define MAXASIZE (1 << MAXBITS)

namespace {

// Accepts only whole numbers from 1 to MAXASIZE. The negated range test also rejects NaN, and the
// round-trip test rejects fractions such as 2.5.
bool numberToArrayIndex(lua_Number n, int *k) {
  if (!(n >= 1 && n <= MAXASIZE)) return false;
  int i = static_cast<int>(n);
  if (static_cast<lua_Number>(i) != n) return false;
  *k = i;
  return true;
}

// The divisor is odd. For 8 nodes it is 7, so node 7 is never a number's or pointer's main
// position; for 1 node it is 1, so every key maps to node 0.
Node *hashmod(const Table *t, lu_hash h) { return &t->node[h % static_cast<lu_hash>((sizenode(t) - 1) | 1)]; }

Node *hashnum(const Table *t, lua_Number n) {
  if (n == 0) return hashmod(t, 0);  // 0 and -0 are one key
  if (n >= INT32_MIN && n <= INT32_MAX && static_cast<lua_Number>(static_cast<int32_t>(n)) == n)
    return hashmod(t, static_cast<lu_hash>(static_cast<int32_t>(n)));
  uint32_t words[2];
  memcpy(words, &n, sizeof words);
  return hashmod(t, words[0] + words[1]);
}

Node *mainposition(const Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TNUMBER: return hashnum(t, nvalue(key));
    // String keys reuse the hash stored at interning and take it modulo the power-of-two node
    // count, unlike the odd divisor used by hashmod.
    case LUA_TSTRING: return &t->node[lmod(tsvalue(key)->hash, sizenode(t))];
    case LUA_TWSTRING: return &t->node[lmod(twsvalue(key)->hash, sizenode(t))];
    case LUA_TBOOLEAN: return &t->node[lmod(static_cast<lu_hash>(bvalue(key)), sizenode(t))];
    case LUA_TLIGHTUSERDATA:
      // Pointers are shifted right by 3 to drop the low bits that alignment keeps constant.
      return hashmod(t, static_cast<lu_hash>(reinterpret_cast<uintptr_t>(pvalue(key)) >> 3));
    default: return hashmod(t, static_cast<lu_hash>(reinterpret_cast<uintptr_t>(gcvalue(key)) >> 3));
  }
}

// Index of a key in traversal order: array slots first, then nodes; -1 for nil.
int findindex(lua_State *L, Table *t, StkId key) {
  if (ttisnil(key)) return -1;
  int k;
  if (ttisnumber(key) && numberToArrayIndex(nvalue(key), &k) && k <= t->sizearray) return k - 1;
  // A key whose value has since been set to nil keeps its node, and the lookup returns that node's
  // value slot rather than luaO_nilobject. Traversal can therefore continue after clearing the
  // current entry.
  const TObject *v = luaH_get(t, key);
  if (v != &luaO_nilobject) {
    // The Node is recovered from the address of its value field. The bounds test then rejects
    // slots that are not in this table's node array.
    const Node *n = reinterpret_cast<const Node *>(reinterpret_cast<const char *>(v) - offsetof(Node, i_val));
    if (n >= t->node && n < t->node + sizenode(t)) return static_cast<int>(n - t->node) + t->sizearray;
  }
  luaG_runerror(L, "invalid key for `next'");
}

void setarrayvector(lua_State *L, Table *t, int size) {
  if (size > MAXASIZE) luaG_runerror(L, "table overflow");  // a size hint beyond any real table
  luaM_reallocvector(L, t->array, t->sizearray, size, TObject);
  // Only slots added by growth are set to nil; when shrinking, the loop does not run.
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

void setnodevector(lua_State *L, Table *t, int lsize) {
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  int size = twoto(lsize);
  t->node = luaM_newvector(L, size, Node);
  for (int i = 0; i < size; i++) {
    t->node[i].next = nullptr;
    setnilvalue(gkey(gnode(t, i)));
    setnilvalue(gval(gnode(t, i)));
  }
  t->lsizenode = cast(lu_byte, lsize);
  // firstfree starts one past the end because getfreepos decrements it before each test.
  t->firstfree = gnode(t, size);  // every position is free
}

// Counts the integer keys (plus the one being added) by powers of two, to size the array part.
void countIntegerKeys(const Table *t, const TObject *extra, int nums[MAXBITS + 1], int *nArrayKeys, int *total) {
  auto count = [&](const TObject *key) {
    int k;
    if (ttisnumber(key) && numberToArrayIndex(nvalue(key), &k)) {
      nums[luaO_log2(static_cast<unsigned>(k - 1)) + 1]++;
      (*nArrayKeys)++;
    }
    (*total)++;
  };
  // The array part by the same slices without converting each key: key 1 counts in nums[0],
  // keys 2^(b-1)+1 .. 2^b in nums[b].
  for (int key = 1, slice = 0, sliceEnd = 1; key <= t->sizearray; key++) {
    // The slices go key 1 → slice 0, key 2 → slice 1, keys 3–4 → slice 2, and keys 5–8 → slice 3.
    if (key > sliceEnd) {
      slice++;
      sliceEnd *= 2;
    }
    if (!ttisnil(&t->array[key - 1])) {
      nums[slice]++;
      (*nArrayKeys)++;
      (*total)++;
    }
  }
  for (int i = 0; i < sizenode(t); i++) {
    const Node *n = &t->node[i];
    if (!ttisnil(gval(n))) count(gkey(n));
  }
  count(extra);
}

// The largest power of two n such that more than half of the slots 1..n would be in use.
int optimalArraySize(const int nums[MAXBITS + 1], int nArrayKeys, int *keysInArray) {
  int a = 0, na = 0, n = 0;
  // For keys 1, 2 and 5 (nArrayKeys 3): size 1 holds 1 key, more than half, and size 2 holds 2,
  // also more than half. Size 4 still holds only 2, which is not more than half of 4. The loop
  // stops before size 8 because 4 is not below 3, so the result is 2 and key 5 goes to the hash.
  for (int i = 0, twotoi = 1; i <= MAXBITS && twotoi / 2 < nArrayKeys; i++, twotoi *= 2) {
    a += nums[i];
    if (a > twotoi / 2) {
      n = twotoi;
      na = a;
    }
  }
  *keysInArray = na;
  return n;
}

void rehash(lua_State *L, Table *t, const TObject *extra) {
  int nums[MAXBITS + 1] = {};
  int nArrayKeys = 0, total = 0;
  countIntegerKeys(t, extra, nums, &nArrayKeys, &total);
  int inArray;
  int nasize = optimalArraySize(nums, nArrayKeys, &inArray);
  int nhash = total - inArray;
  // The hash part gets the smallest power of two that holds nhash keys; for nhash = 3 that is 2^2
  // = 4 nodes.
  luaH_resize(L, t, nasize, nhash > 0 ? luaO_log2(static_cast<unsigned>(nhash - 1)) + 1 : 0);
}

Node *getfreepos(Table *t) {
  // The search only moves down and never revisits nodes above firstfree. Once it passes the start,
  // nullptr makes the caller rehash.
  while (t->firstfree-- > t->node) {
    if (ttisnil(gkey(t->firstfree))) return t->firstfree;
  }
  return nullptr;
}

TObject *newkey(lua_State *L, Table *t, const TObject *key) {
  Node *mp = mainposition(t, key);
  if (!ttisnil(gval(mp))) {
    Node *n = getfreepos(t);
    if (n == nullptr) {
      // After the resize the key's main position may change or the key may belong in the array, so
      // the insertion restarts through luaH_set.
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    Node *othern = mainposition(t, gkey(mp));
    if (othern != mp) {
      // The occupant is a stranger here: move it to the free node and take its place.
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = nullptr;
      setnilvalue(gval(mp));
    } else {
      // The occupant belongs here, so the new key takes the free node, linked right after mp in
      // the same chain.
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  // The value slot is returned still nil for the caller to fill.
  setobj2t(gkey(mp), key);
  return gval(mp);
}

}  // namespace

void luaH_resize(lua_State *L, Table *t, int nasize, int lnhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  // The old node array is kept because setnodevector replaces t->node, and the old entries are
  // reinserted from it.
  Node *oldnode = t->node;
  // The array is grown before reinsertion, so old hash entries with small integer keys land in the
  // array part.
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, lnhsize);
  if (nasize < oldasize) {
    // sizearray is lowered first so that luaH_setnum puts the cut-off entries into the new hash
    // part; the array is reallocated only after they are copied.
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++) {
      if (!ttisnil(&t->array[i])) setobjt2t(luaH_setnum(L, t, i + 1), &t->array[i]);
    }
    luaM_reallocvector(L, t->array, oldasize, nasize, TObject);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node *old = oldnode + i;
    if (!ttisnil(gval(old))) setobjt2t(luaH_set(L, t, gkey(old)), gval(old));
  }
  luaM_freearray(L, oldnode, twoto(oldhsize), Node);
}

Table *luaH_new(lua_State *L, int narray, int lnhash) {
  Table *t = luaM_new(L, Table);
  // The table is linked to the collector before its fields are set.
  luaC_link(L, t, LUA_TTABLE);
  const TObject *meta = &G(L)->_typemeta[LUA_TTABLE];
  if (ttistable(meta)) t->metatable = hvalue(meta);
  else if (ttistable(defaultmeta(L))) t->metatable = hvalue(defaultmeta(L));
  else t->metatable = t;  // the default metatable itself is being made
  // All bits set marks every cached event as absent, so a fresh table used as an event table
  // reports no handlers until something is stored in it.
  t->flags = cast(lu_byte, ~0);
  t->array = nullptr;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->node = nullptr;
  t->gclist = nullptr;
  setarrayvector(L, t, narray);
  setnodevector(L, t, lnhash);
  return t;
}

void luaH_free(lua_State *L, Table *t) {
  luaM_freearray(L, t->node, sizenode(t), Node);
  luaM_freearray(L, t->array, t->sizearray, TObject);
  luaM_freelem(L, t);
}

int luaH_next(lua_State *L, Table *t, StkId key) {
  // For a nil key the index is -1, so the scan starts at array slot 0.
  int i = findindex(L, t, key);
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, i + 1);
      setobj2s(key + 1, &t->array[i]);
      return 1;
    }
  }
  // i is moved from traversal order to a node index: array slots come first, so the node position
  // is i minus sizearray.
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj2s(key, gkey(gnode(t, i)));
      setobj2s(key + 1, gval(gnode(t, i)));
      return 1;
    }
  }
  return 0;
}

const TObject *luaH_getnum(Table *t, int key) {
  // Keys inside the array part are answered by direct indexing, even when the slot holds nil.
  if (key >= 1 && key <= t->sizearray) return &t->array[key - 1];
  lua_Number nk = static_cast<lua_Number>(key);
  for (Node *n = hashnum(t, nk); n != nullptr; n = n->next) {
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
  }
  return &luaO_nilobject;
}

const TObject *luaH_getwstr(Table *t, TWString *key) {
  for (Node *n = &t->node[lmod(key->hash, sizenode(t))]; n != nullptr; n = n->next) {
    if (ttiswstring(gkey(n)) && twsvalue(gkey(n)) == key) return gval(n);
  }
  return &luaO_nilobject;
}

const TObject *luaH_get(Table *t, const TObject *key) {
  switch (ttype(key)) {
    case LUA_TSTRING: return luaH_getstr(t, tsvalue(key));
    case LUA_TWSTRING: return luaH_getwstr(t, twsvalue(key));
    case LUA_TNIL: return &luaO_nilobject;
    case LUA_TNUMBER: {
      int k;
      // Whole numbers from 1 to MAXASIZE go through luaH_getnum. Other numbers, such as 0, -1 or
      // 2.5, fall through to the general chain walk with raw equality.
      if (numberToArrayIndex(nvalue(key), &k)) return luaH_getnum(t, k);
      [[fallthrough]];
    }
    default:
      for (Node *n = mainposition(t, key); n != nullptr; n = n->next) {
        if (luaO_rawequalObj(gkey(n), key)) return gval(n);
      }
      return &luaO_nilobject;
  }
}

TObject *luaH_set(lua_State *L, Table *t, const TObject *key) {
  const TObject *p = luaH_get(t, key);
  // Any store clears the absent-event cache, since this table may be an event table that is
  // gaining a handler.
  t->flags = 0;
  if (p != &luaO_nilobject) return const_cast<TObject *>(p);
  // Nil and NaN keys are refused only when the key is new; since no lookup matches them, they
  // always reach these checks.
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  if (ttisnumber(key) && std::isnan(nvalue(key))) luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

TObject *luaH_setnum(lua_State *L, Table *t, int key) {
  const TObject *p = luaH_getnum(t, key);
  if (p != &luaO_nilobject) return const_cast<TObject *>(p);
  TObject k;
  // The integer is boxed as a number key so that newkey hashes it with hashnum, the same way
  // luaH_getnum looks it up.
  setnvalue(&k, key);
  return newkey(L, t, &k);
}

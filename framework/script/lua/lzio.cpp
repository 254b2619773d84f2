/*
 * Reads chunk input piece by piece through a ZIO, whose n and p track the unread part of the
 * current piece; a two-byte peek may park the next piece in waiting, which the next fill takes
 * before asking the reader again. It also grows scratch buffers.
 */
#include "framework/script/lua/lzio.h"

#include <cstring>

#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"

int luaZ_fill(ZIO *z) {
  size_t size;
  const char *buff;
  if (z->waiting != nullptr) {
    buff = z->waiting;
    size = z->waitingSize;
    z->waiting = nullptr;
  } else {
    buff = z->reader(z->L, z->data, &size);
  }
  if (buff == nullptr || size == 0) return EOZ;
  // The first byte is returned here, so n counts one fewer than the piece holds.
  z->n = size - 1;
  z->p = buff;
  return static_cast<unsigned char>(*(z->p++));
}

int luaZ_lookahead(ZIO *z) {
  if (z->n == 0) {
    int c = luaZ_fill(z);
    if (c == EOZ) return EOZ;
    // Undoes the byte fill consumed, so the peek leaves it unread.
    z->n++;
    z->p--;
  }
  return static_cast<unsigned char>(*z->p);
}

int luaZ_lookahead2(ZIO *z) {
  if (luaZ_lookahead(z) == EOZ) return EOZ;
  if (z->n >= 2) return static_cast<unsigned char>(z->p[0]) | (static_cast<unsigned char>(z->p[1]) << 8);
  if (z->n != 1 || z->waiting != nullptr) return EOZ;
  // Only one byte is left: it moves to held before the reader runs again, and p points there with
  // n still 1.
  z->held = *z->p;
  z->p = &z->held;
  size_t size;
  const char *next = z->reader(z->L, z->data, &size);
  if (next == nullptr || size == 0) return EOZ;
  z->waiting = next;
  z->waitingSize = size;
  return static_cast<unsigned char>(z->held) | (static_cast<unsigned char>(next[0]) << 8);
}

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name, lua_State *L) {
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = 0;
  z->L = L;
  z->waiting = nullptr;
  z->waitingSize = 0;
  z->held = 0;
}

size_t luaZ_read(ZIO *z, void *b, size_t n) {
  while (n) {
    if (luaZ_lookahead(z) == EOZ) return n;
    // Copies at most what the current piece holds, then peeks again to reach the next piece.
    size_t m = (n <= z->n) ? n : z->n;
    memcpy(b, z->p, m);
    z->n -= m;
    z->p += m;
    b = static_cast<char *>(b) + m;
    n -= m;
  }
  return 0;
}

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n) {
  if (n > buff->buffsize) {
    // The buffer only grows, to at least 32 bytes; one that is big enough is returned unchanged.
    if (n < 32) n = 32;
    // The allocator sees the flag set while the buffer grows; it is restored even when the
    // allocation fails and the error unwinds.
    struct GrowingFlag {
      lua_State *L;
      lu_byte saved;
      ~GrowingFlag() { L->growing = saved; }
    } flag{L, L->growing};
    L->growing = 1;
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}

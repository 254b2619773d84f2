// Buffered input streams for the loaders, and growable scratch buffers.
#ifndef LZIO_H
#define LZIO_H

#include "framework/script/lua/lua.h"

#define EOZ (-1)  // end of stream

struct ZIO {
  size_t n;  // bytes still unread
  const char *p;  // current position in buffer
  lua_Chunkreader reader;
  void *data;
  const char *name;
  int wide;  // the lexer reads 16-bit units
  lua_State *L;
  // Peeking two bytes over a one-byte piece reads the next piece early: it waits here, and the
  // byte peeked first is copied aside because the reader may reuse its buffer.
  const char *waiting;
  size_t waitingSize;
  char held;
};

#define zgetc(z) (((z)->n--) > 0 ? static_cast<int>(static_cast<unsigned char>(*(z)->p++)) : luaZ_fill(z))
#define zname(z) ((z)->name)

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name, lua_State *L);
size_t luaZ_read(ZIO *z, void *b, size_t n);  // returns the bytes still missing
int luaZ_lookahead(ZIO *z);
int luaZ_lookahead2(ZIO *z);  // the next two bytes as a little-endian unit, or EOZ
int luaZ_fill(ZIO *z);

struct Mbuffer {
  char *buffer;
  size_t buffsize;
};

#define luaZ_initbuffer(L, buff) ((buff)->buffer = nullptr, (buff)->buffsize = 0)
#define luaZ_sizebuffer(buff) ((buff)->buffsize)
#define luaZ_buffer(buff) ((buff)->buffer)
#define luaZ_resizebuffer(L, buff, size) \
  (luaM_reallocvector(L, (buff)->buffer, (buff)->buffsize, size, char), (buff)->buffsize = size)
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n);

#endif

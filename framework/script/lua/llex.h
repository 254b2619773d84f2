// The lexer: bytes or (after a FF FE mark) 16-bit units in, tokens out.
#ifndef LLEX_H
#define LLEX_H

#include "framework/script/lua/lobject.h"
#include "framework/script/lua/lzio.h"

#define FIRST_RESERVED 257

// Longest chunk name shown in syntax errors.
#define MAXSRC 80

// Token numbers are part of the messages' contract; keep this order.
enum RESERVED {
  TK_AND = FIRST_RESERVED,
  TK_BREAK,
  TK_CONTINUE,
  TK_DO,
  TK_ELSE,
  TK_ELSEIF,
  TK_END,
  TK_FALSE,
  TK_FOR,
  TK_FUNCTION,
  TK_IF,
  TK_IN,
  TK_LOCAL,
  TK_NIL,
  TK_NOT,
  TK_OR,
  TK_REPEAT,
  TK_RETURN,
  TK_THEN,
  TK_TRUE,
  TK_UNTIL,
  TK_WHILE,
  TK_NAME,
  TK_CONCAT,
  TK_DOTS,
  TK_EQ,
  TK_GE,
  TK_LE,
  TK_NE,
  TK_NUMBER,
  TK_STRING,
  TK_WSTRING,
  TK_SHL,
  TK_SHR,
  TK_EOS
};

#define NUM_RESERVED (cast(int, TK_WHILE - FIRST_RESERVED + 1))

struct SemInfo {
  lua_Number r;
  LuaString *ts;
  TWString *tws;
};

struct Token {
  int token;
  SemInfo seminfo;
};

struct FuncState;

struct LexState {
  int current;  // current character (byte or unit), EOZ at the end
  int linenumber;
  int lastline;  // line of the last token consumed
  Token t;
  Token lookahead;
  FuncState *fs;
  lua_State *L;
  ZIO *z;
  Mbuffer *buff;  // token text being collected (2 bytes per unit for wide literals)
  LuaString *source;
  int nestlevel;
};

void luaX_init(lua_State *L);
void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, LuaString *source);
int luaX_lex(LexState *ls, SemInfo *seminfo);
void luaX_checklimit(LexState *ls, int val, int limit, const char *msg);
[[noreturn]] void luaX_syntaxerror(LexState *ls, const char *s);
[[noreturn]] void luaX_errorline(LexState *ls, const char *s, const char *token, int line);
const char *luaX_token2str(LexState *ls, int token);

#endif

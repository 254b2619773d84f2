/*
 * Turns a chunk read through a ZIO into tokens for the parser. luaX_init must run first so
 * reserved words are interned and marked; luaX_setinput then primes ls->current, and each luaX_lex
 * call returns one token number and fills SemInfo for names, numbers and strings. Characters
 * arrive through next() as ints, either one byte or one 16-bit little-endian unit when the stream
 * is wide. Token text is gathered in ls->buff through a TextBuffer that each reader starts at 0
 * and leaves NUL-terminated, so error routines can show it. Every error goes through
 * luaX_errorline, which throws LUA_ERRSYNTAX.
 */
#include "framework/script/lua/llex.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstate.h"
#include "framework/script/lua/lstring.h"

namespace {

// Spellings indexed by token - FIRST_RESERVED. The first NUM_RESERVED are the reserved words
// interned by luaX_init, and the rest appear only in messages. The order must match enum RESERVED.
const char *const token2string[] = {
    "and",  "break", "continue", "do",   "else",   "elseif", "end",   "false",   "for",
    "function", "if", "in",      "local", "nil",   "not",    "or",    "repeat",  "return",
    "then", "true",  "until",    "while", "*name", "..",     "...",   "==",      ">=",
    "<=",   "~=",    "*number",  "*string", "*wstring", "<<", ">>",  "<eof>"};

// The tests are ASCII-only, so locale settings, bytes above 127 and wide units never count as
// letters or digits.
bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }
bool isNameChar(int c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; }
// -1 marks a non-hex character; the hex digit loops stop on it.
int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one character: a byte, or in wide input a little-endian unit (an odd last byte ends input).
void next(LexState *ls) {
  int c = zgetc(ls->z);
  if (c != EOZ && ls->z->wide) {
    int hi = zgetc(ls->z);
    // Example: bytes 0x3A 0x04 give the unit 0x043A.
    c = (hi == EOZ) ? EOZ : c + 256 * hi;
  }
  ls->current = c;
}

struct TextBuffer {
  LexState *ls;
  // Bytes written so far. The NUL added by terminate() is not counted.
  size_t n = 0;
  void put(char c) {
    // The buffer grows to 2n+32 before the next byte would take its last slot, so there is always
    // room for the terminator.
    if (n + 1 >= luaZ_sizebuffer(ls->buff)) luaZ_openspace(ls->L, ls->buff, 2 * n + 32);
    luaZ_buffer(ls->buff)[n++] = c;
  }
  // Low byte first, two bytes per unit.
  void putUnit(lu_wchar u) {
    put(static_cast<char>(u & 0xFF));
    put(static_cast<char>(u >> 8));
  }
  void terminate() {
    put('\0');
    n--;
  }
};

void saveAndNext(LexState *ls, TextBuffer &b) {
  b.put(static_cast<char>(ls->current));
  next(ls);
}

[[noreturn]] void lexerror(LexState *ls, TextBuffer &b, const char *msg, int token) {
  // For strings, names and numbers, the message shows the text collected so far. For any other
  // token it shows the token's spelling. Both paths throw.
  if (token == TK_STRING || token == TK_NAME || token == TK_NUMBER) {
    b.terminate();
    luaX_errorline(ls, msg, luaZ_buffer(ls->buff), ls->linenumber);
  }
  luaX_errorline(ls, msg, luaX_token2str(ls, token), ls->linenumber);
}

void inclinenumber(LexState *ls) {
  // Called while current is the newline.
  next(ls);  // skip the newline
  ++ls->linenumber;
  luaX_checklimit(ls, ls->linenumber, MAX_INT, "lines in a chunk");
}

void read_long_string(LexState *ls, SemInfo *seminfo) {
  TextBuffer b{ls};
  // Depth of nested [[ pairs. Inner pairs stay in the text, so "[[a[[b]]c]]" yields a[[b]]c.
  int cont = 0;
  b.put('[');
  saveAndNext(ls, b);  // the second '['
  // The skipped newline is counted as a line but never stored.
  if (ls->current == '\n') inclinenumber(ls);  // a newline right after [[ is skipped
  for (;;) {
    switch (ls->current) {
      case EOZ:
        b.terminate();
        // Reported near "<eof>", the spelling of TK_EOS.
        lexerror(ls, b, seminfo ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        saveAndNext(ls, b);
        if (ls->current == '[') {
          cont++;
          saveAndNext(ls, b);
        }
        continue;
      case ']':
        saveAndNext(ls, b);
        if (ls->current == ']') {
          if (cont == 0) goto endloop;
          cont--;
          saveAndNext(ls, b);
        }
        continue;
      case '\n':
        b.put('\n');
        inclinenumber(ls);
        // Comments store only brackets and newlines, and the reset keeps their buffer from growing
        // across lines.
        if (!seminfo) b.n = 0;  // comments need no text
        continue;
      default:
        if (seminfo) b.put(static_cast<char>(ls->current));
        next(ls);
    }
  }
endloop:
  saveAndNext(ls, b);  // the second ']'
  b.terminate();
  // +2 skips the opening "[[" and n-4 drops both bracket pairs.
  if (seminfo) seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, b.n - 4);
}

// Reads "..." or '...' (narrow: one byte per character) or L"..." (one unit per character).
// A narrow string keeps its delimiters in the buffer: an error inside it or at it shows its text
// as it stands in the source.
void read_string(LexState *ls, int del, SemInfo *seminfo, bool wide) {
  TextBuffer b{ls};
  if (!wide) b.put(static_cast<char>(del));
  // A wide literal keeps each full unit. A narrow one keeps only the low byte, so values above 255
  // lose their high byte there.
  auto store = [&](int c) {
    if (wide) b.putUnit(static_cast<lu_wchar>(c));
    else b.put(static_cast<char>(c & 0xFF));
  };
  int token = wide ? TK_WSTRING : TK_STRING;
  next(ls);  // skip the delimiter
  while (ls->current != del) {
    switch (ls->current) {
      // End of input is reported near "<eof>", while a raw newline is reported near the text read
      // so far.
      case EOZ: lexerror(ls, b, "unfinished string", TK_EOS);
      case '\n': lexerror(ls, b, "unfinished string", token);
      case '\\': {
        next(ls);
        int c;
        switch (ls->current) {
          case 'a': c = '\a'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'v': c = '\v'; break;
          case 'x': {
            next(ls);
            // Takes at most 2 hex digits in narrow literals and 4 in wide ones: "\x41g" stores
            // 0x41 and leaves g. "\x" with no digit stores the letter x.
            int maxDigits = wide ? 4 : 2;
            int value = 0, digits = 0;
            for (int d; digits < maxDigits && (d = hexValue(ls->current)) >= 0; digits++) {
              value = value * 16 + d;
              next(ls);
            }
            store(digits == 0 ? 'x' : value);
            continue;
          }
          case '\n':
            // A backslash before a newline stores a newline and counts the line.
            store('\n');
            inclinenumber(ls);
            continue;
          case EOZ: continue;  // reported as unfinished on the next pass
          default:
            if (!isAsciiDigit(ls->current)) {
              store(ls->current);
              next(ls);
              continue;
            }
            // At most three decimal digits: "\0659" stores 65 followed by the character 9.
            c = 0;
            for (int i = 0; i < 3 && isAsciiDigit(ls->current); i++) {
              c = 10 * c + (ls->current - '0');
              next(ls);
            }
            if (c > 255) lexerror(ls, b, "escape sequence too large", token);
            store(c);
            continue;
        }
        // The single-letter escapes store their code and consume the letter.
        store(c);
        next(ls);
        continue;
      }
      default:
        store(ls->current);
        next(ls);
    }
  }
  if (!wide) b.put(static_cast<char>(del));
  b.terminate();  // the token's text, shown when a syntax error is reported at it
  next(ls);  // skip the closing delimiter
  if (wide) {
    // The buffer holds two bytes per unit. They are copied into an lu_wchar array before
    // luaS_newlwstr, and units+1 slots are allocated so an empty literal still gets one.
    size_t units = b.n / 2;
    lu_wchar *tmp = luaM_newvector(ls->L, units + 1, lu_wchar);
    if (units) memcpy(tmp, luaZ_buffer(ls->buff), units * sizeof(lu_wchar));
    seminfo->tws = luaS_newlwstr(ls->L, tmp, units);
    luaM_freearray(ls->L, tmp, units + 1, lu_wchar);
  } else {
    // +1 and n-2 drop the quotes kept in the buffer.
    seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 1, b.n - 2);
  }
}

void read_numeral(LexState *ls, bool comma, SemInfo *seminfo) {
  TextBuffer b{ls};
  // The caller has already consumed the '.', so it is put into the text here.
  if (comma) b.put('.');
  if (!comma && ls->current == '0') {
    saveAndNext(ls, b);
    // Only lowercase "0x". Up to 8 hex digits go into a uint32, and further digits are left for
    // the next token: "0x1F" gives 31.
    if (ls->current == 'x') {
      saveAndNext(ls, b);
      uint32_t value = 0;
      int digits = 0;
      for (int d; digits < 8 && (d = hexValue(ls->current)) >= 0; digits++) {
        value = value * 16 + static_cast<uint32_t>(d);
        saveAndNext(ls, b);
      }
      if (digits == 0) {
        // The offending character joins the text shown in the message.
        if (ls->current != EOZ) saveAndNext(ls, b);
        lexerror(ls, b, "malformed number", TK_NUMBER);
      }
      b.terminate();
      seminfo->r = static_cast<lua_Number>(value);
      return;
    }
  }
  while (isAsciiDigit(ls->current)) saveAndNext(ls, b);
  if (ls->current == '.') {
    saveAndNext(ls, b);
    // "1..2" is rejected, not read as 1. followed by .2.
    if (ls->current == '.') {
      saveAndNext(ls, b);
      lexerror(ls, b, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (isAsciiDigit(ls->current)) saveAndNext(ls, b);
  if (ls->current == 'e' || ls->current == 'E') {
    saveAndNext(ls, b);
    if (ls->current == '+' || ls->current == '-') saveAndNext(ls, b);
    while (isAsciiDigit(ls->current)) saveAndNext(ls, b);
  }
  b.terminate();
  // Text such as "1e" passes the scan but fails conversion here.
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r)) lexerror(ls, b, "malformed number", TK_NUMBER);
}

}  // namespace

void luaX_init(lua_State *L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    LuaString *ts = luaS_new(L, token2string[i]);
    luaS_fix(ts);
    // The stored number is i+1, so 0 means an ordinary name. luaS_fix keeps these strings from
    // being collected.
    ts->reserved = cast(lu_byte, i + 1);
  }
}

void luaX_checklimit(LexState *ls, int val, int limit, const char *msg) {
  if (val > limit) {
    msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", msg, limit);
    luaX_syntaxerror(ls, msg);
  }
}

void luaX_errorline(LexState *ls, const char *s, const char *token, int line) {
  char buff[MAXSRC];
  // The chunk name is shortened to at most MAXSRC characters.
  luaO_chunkid(buff, getstr(ls->source), MAXSRC);
  luaO_pushfstring(ls->L, "%s:%d: %s near `%s'", buff, line, s, token);
  luaD_throw(ls->L, LUA_ERRSYNTAX);
}

void luaX_syntaxerror(LexState *ls, const char *msg) {
  const char *lasttoken;
  switch (ls->t.token) {
    case TK_NAME: lasttoken = getstr(ls->t.seminfo.ts); break;
    case TK_STRING:
    // These tokens are shown by the text left in the buffer, not by their value.
    case TK_NUMBER: lasttoken = luaZ_buffer(ls->buff); break;  // the text the token was read from
    default: lasttoken = luaX_token2str(ls, ls->t.token); break;
  }
  luaX_errorline(ls, msg, lasttoken, ls->linenumber);
}

const char *luaX_token2str(LexState *ls, int token) {
  if (token < FIRST_RESERVED) {
    // Printable single characters are shown as themselves. Control bytes, 127 and units above 255
    // are shown as char(N).
    if (token < 32 || token == 127 || token > 255) return luaO_pushfstring(ls->L, "char(%d)", token);
    return luaO_pushfstring(ls->L, "%c", token);
  }
  return token2string[token - FIRST_RESERVED];
}

void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, LuaString *source) {
  ls->L = L;
  // Set before the first character is read.
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  ls->nestlevel = 0;
  next(ls);  // read the first character
  // The newline ending that line stays current, so it is still counted.
  if (ls->current == '#') {  // a first line starting with '#' (a Unix exec line) is skipped
    do {
      next(ls);
    } while (ls->current != '\n' && ls->current != EOZ);
  }
}

int luaX_lex(LexState *ls, SemInfo *seminfo) {
  for (;;) {
    switch (ls->current) {
      case '\n': inclinenumber(ls); continue;
      // "--[[" opens a long comment read without SemInfo. Any other "--", including "--[x",
      // comments to the end of the line.
      case '-':
        next(ls);
        if (ls->current != '-') return '-';
        next(ls);
        if (ls->current == '[') {
          next(ls);
          if (ls->current == '[') {
            read_long_string(ls, nullptr);
            continue;
          }
        }
        while (ls->current != '\n' && ls->current != EOZ) next(ls);
        continue;
      case '[':
        next(ls);
        if (ls->current != '[') return '[';
        read_long_string(ls, seminfo);
        return TK_STRING;
      case '=':
        next(ls);
        if (ls->current != '=') return '=';
        next(ls);
        return TK_EQ;
      case '<':
        next(ls);
        if (ls->current == '<') {
          next(ls);
          return TK_SHL;
        }
        if (ls->current != '=') return '<';
        next(ls);
        return TK_LE;
      case '>':
        next(ls);
        if (ls->current == '>') {
          next(ls);
          return TK_SHR;
        }
        if (ls->current != '=') return '>';
        next(ls);
        return TK_GE;
      case '~':
        next(ls);
        if (ls->current != '=') return '~';
        next(ls);
        return TK_NE;
      case '"':
      case '\'': read_string(ls, ls->current, seminfo, false); return TK_STRING;
      case '.':
        next(ls);
        if (ls->current == '.') {
          next(ls);
          if (ls->current == '.') {
            next(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        // A '.' followed by a digit starts a number such as .5.
        if (!isAsciiDigit(ls->current)) return '.';
        read_numeral(ls, true, seminfo);
        return TK_NUMBER;
      case EOZ: return TK_EOS;
      default: {
        int c = ls->current;
        // Skips space and codes 9 to 13; newlines were already handled above.
        if (c == ' ' || (c >= 9 && c <= 13)) {
          next(ls);
          continue;
        }
        if (isAsciiDigit(c)) {
          read_numeral(ls, false, seminfo);
          return TK_NUMBER;
        }
        if (isAsciiLetter(c) || c == '_') {
          TextBuffer b{ls};
          do {
            saveAndNext(ls, b);
          } while (isNameChar(ls->current));
          // Only a lone L directly followed by '"' opens a wide literal. L'x' or Lx are read
          // otherwise.
          if (b.n == 1 && luaZ_buffer(ls->buff)[0] == 'L' && ls->current == '"') {
            read_string(ls, '"', seminfo, true);
            return TK_WSTRING;
          }
          LuaString *ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), b.n);
          // Reserved words return their token number instead of TK_NAME.
          if (ts->reserved > 0) return ts->reserved - 1 + FIRST_RESERVED;
          seminfo->ts = ts;
          return TK_NAME;
        }
        if (c < 32 || c == 127) luaX_errorline(ls, "invalid control char", luaO_pushfstring(ls->L, "char(%d)", c), ls->linenumber);
        // Rejects units of 255 and above, which only wide input can produce.
        if (c >= 255) luaX_errorline(ls, "invalid wide char", luaO_pushfstring(ls->L, "char(%d)", c), ls->linenumber);
        next(ls);
        return c;  // single-character tokens, bytes 128 to 254 included
      }
    }
  }
}

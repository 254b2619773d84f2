#include "framework/script/lua/lobject.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/script/lua/ldo.h"
#include "framework/script/lua/lmem.h"
#include "framework/script/lua/lstring.h"
#include "framework/script/lua/lvm.h"

const TObject luaO_nilobject = {LUA_TNIL, {nullptr}};

int luaO_int2fb(unsigned int x) {
  // Halve, rounding up, until the mantissa fits in three bits: the size decoded by fb2int
  // (mantissa times two to the exponent) is never below x.
  int e = 0;
  while (x >= 8) {
    x = (x + 1) >> 1;
    e++;
  }
  return (e << 3) | static_cast<int>(x);
}

// The position of the highest set bit; -1 for 0.
int luaO_log2(unsigned int x) { return static_cast<int>(std::bit_width(x)) - 1; }

int luaO_rawequalObj(const TObject *t1, const TObject *t2) {
  if (ttype(t1) != ttype(t2)) return 0;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    default: return gcvalue(t1) == gcvalue(t2);
  }
}

// Whole numbers below 1e14 print as plain integers under "%.14g"; they are by far the most common
// numbers turned into text, so they skip the general formatter.
int luaO_number2str(char *s, lua_Number n) {
  if (n > -1e14 && n < 1e14 && n == static_cast<lua_Number>(static_cast<int64_t>(n)) && !(n == 0 && std::signbit(n))) {
    int64_t v = static_cast<int64_t>(n);
    char digits[20];
    int len = 0;
    uint64_t u = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    do {
      digits[len++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    int pos = 0;
    if (v < 0) s[pos++] = '-';
    while (len) s[pos++] = digits[--len];
    s[pos] = '\0';
    return pos;
  }
  return snprintf(s, 32, LUA_NUMBER_FMT, n);
}

int luaO_str2d(const char *s, lua_Number *result) {
  const char *start = s;
  while (isspace(static_cast<unsigned char>(*start))) start++;
  if (*start == '-' || *start == '+') start++;
  // strtod also reads "inf" and "nan", which are not numerals of the language.
  if (!isdigit(static_cast<unsigned char>(*start)) && *start != '.') return 0;
  char *endptr;
  lua_Number res = lua_str2number(s, &endptr);
  if (endptr == s) return 0;
  while (isspace(static_cast<unsigned char>(*endptr))) endptr++;
  if (*endptr != '\0') return 0;
  *result = res;
  return 1;
}

namespace {
bool isWideBlank(lu_wchar c) { return c == ' ' || (c >= 9 && c <= 13); }
int hexDigit(lu_wchar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads an exponent's optional sign and decimal digits. Past any exponent a double can use the
// value stops growing, so a long run of digits neither overflows nor makes the scaling slow.
const lu_wchar *readExponent(const lu_wchar *p, int *exponent) {
  constexpr int kLargest = 100000;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  int e = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    if (e < kLargest) e = e * 10 + (*p - '0');
  }
  *exponent = negative ? -e : e;
  return p;
}
}  // namespace

int luaO_wstr2d(const lu_wchar *s, lua_Number *result) {
  const lu_wchar *p = s;
  lua_Number value = 0;
  int exponent = 0;
  lua_Number base = 10;
  bool negative = false;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 2;
    p += 2;
    for (int d; (d = hexDigit(*p)) >= 0; p++) value = value * 16 + d;
    if (*p == '.') {
      p++;
      lua_Number scale = 1.0 / 16;
      for (int d; (d = hexDigit(*p)) >= 0; p++, scale /= 16) value += d * scale;
      if (*p == 'p' || *p == 'P') p = readExponent(p + 1, &exponent);
    }
  } else {
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    if (*p == '.') {
      p++;
      lua_Number scale = 0.1;
      for (; *p >= '0' && *p <= '9'; p++, scale /= 10) value += (*p - '0') * scale;
    }
    if (*p == 'e' || *p == 'E') p = readExponent(p + 1, &exponent);
  }
  if (p == s) return 0;
  while (*p < 256 && isWideBlank(*p)) p++;
  if (*p != 0) return 0;
  if (value != 0) {  // zero stays zero, even where base^exponent overflows
    lua_Number scale = 1;
    for (int i = exponent < 0 ? -exponent : exponent; i > 0 && !std::isinf(scale); i--) scale *= base;
    value = exponent < 0 ? value / scale : value * scale;
  }
  *result = negative ? -value : value;
  return 1;
}

namespace {
void pushstr(lua_State *L, const char *str) {
  setsvalue2s(L->top, luaS_new(L, str));
  incr_top(L);
}
}  // namespace

// Formats with %d, %c, %f (a lua_Number), %s, %p and %% only; pieces are joined on the stack.
const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  int n = 1;
  pushstr(L, "");
  for (;;) {
    const char *e = strchr(fmt, '%');
    if (e == nullptr) break;
    setsvalue2s(L->top, luaS_newlstr(L, fmt, static_cast<size_t>(e - fmt)));
    incr_top(L);
    switch (*(e + 1)) {
      case 's': {
        const char *s = va_arg(argp, char *);
        pushstr(L, s ? s : "(null)");
        break;
      }
      case 'c': {
        char buff[2];
        buff[0] = static_cast<char>(va_arg(argp, int));
        buff[1] = '\0';
        pushstr(L, buff);
        break;
      }
      case 'd':
        setnvalue(L->top, va_arg(argp, int));
        incr_top(L);
        break;
      case 'f':
        setnvalue(L->top, va_arg(argp, lua_Number));
        incr_top(L);
        break;
      case 'p': {
        char buff[40];
        snprintf(buff, sizeof buff, "%p", va_arg(argp, void *));
        pushstr(L, buff);
        break;
      }
      case '%': pushstr(L, "%"); break;
      default: {
        char buff[3] = {'%', *(e + 1), '\0'};
        pushstr(L, buff);
        break;
      }
    }
    n += 2;
    fmt = e + 2;
  }
  pushstr(L, fmt);
  luaV_concat(L, n + 1, static_cast<int>(L->top - L->base) - 1);
  L->top -= n;
  return svalue(L->top - 1);
}

const char *luaO_pushfstring(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char *msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

void luaO_chunkid(char *out, const char *source, int bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, static_cast<size_t>(bufflen));
    out[bufflen - 1] = '\0';
    return;
  }
  if (*source == '@') {
    source++;
    bufflen -= static_cast<int>(sizeof(" '...' "));
    int l = static_cast<int>(strlen(source));
    strcpy(out, "");
    if (l > bufflen) {
      source += (l - bufflen);  // keep the end of the file name
      strcat(out, "...");
    }
    strcat(out, source);
    return;
  }
  int len = static_cast<int>(strcspn(source, "\n"));  // stop at the first newline
  bufflen -= static_cast<int>(sizeof(" [string \"...\"] "));
  if (len > bufflen) len = bufflen;
  strcpy(out, "[string \"");
  if (source[len] != '\0') {
    strncat(out, source, static_cast<size_t>(len));
    strcat(out, "...");
  } else {
    strcat(out, source);
  }
  strcat(out, "\"]");
}

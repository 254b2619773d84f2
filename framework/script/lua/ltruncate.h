// The one rule by which a script number becomes an integer, shared by the bit operators, the
// libraries and the auxiliary library's integer arguments: truncation toward zero into 64 bits;
// NaN and magnitudes of 2^63 or more give 0, so no script value reaches an undefined
// float-to-integer conversion. Callers keep the low bits they need.
#ifndef LTRUNCATE_H
#define LTRUNCATE_H

#include <math.h>
#include <stdint.h>

#include "framework/script/lua/lua.h"

inline int64_t luaI_truncate64(lua_Number n) {
  if (!(fabs(n) < 9223372036854775808.0)) return 0;
  return (int64_t)n;
}

#endif

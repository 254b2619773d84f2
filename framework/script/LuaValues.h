// Small helpers shared by the script host and every subsystem's bindings: strings in and out of
// a state, the host's own access to globals, and the check that a text may stand as a name in
// Lua source.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/ltruncate.h"

// The string form of the value at index (lua_tostring); a value without one gives "".
TString GetLuaString(lua_State* state, int index);
// Pushes the string's text.
void PushLuaString(lua_State* state, const TString& text);

// Reads and pops the value on top as a boolean: nil is false, a number is true unless 0; a string
// (logged) and any other type (logged with its type code) are false.
bool PopLuaBool(lua_State* state);
// Fields 1 to 4 of the table on top (raw, 0 when missing) as r, g, b, a; pops it. A value that is
// not a table is logged and gives zeros.
TColor PopLuaColor(lua_State* state);

// The host reads and writes globals raw: a script that gives the globals table (or every table,
// through the table type's event table) an __index or __newindex cannot run code inside the
// host's own bookkeeping, where an error would have no protected call to land in.
void PushRawGlobal(lua_State* state, const char* name);
// Pops the value on top into the global of that name.
void SetRawGlobal(lua_State* state, const char* name);

// A script number as an int parameter: truncated toward zero; NaN and numbers too large for 64
// bits give 0; the low 32 bits of the rest are kept.
inline int32_t LuaNumberToInt(lua_Number number) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(luaI_truncate64(number))));
}

// A script number as a float parameter; numbers beyond the float range become infinities (a plain
// conversion of them would be undefined).
inline float LuaNumberToFloat(lua_Number number) {
    if (number > FLT_MAX) return INFINITY;
    if (number < -FLT_MAX) return -INFINITY;
    return static_cast<float>(number);
}

// True when the text is a Lua name (a letter or underscore, then letters, digits and underscores,
// and not a reserved word): only such a text may be pasted into Lua source as a name.
bool IsLuaName(const TString& text);

// Small helpers shared by the standard libraries (base, string, table).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

// Number to integer as the bit instructions do it (see ltruncate.h).
inline int64_t lib_truncate64(lua_Number n) { return luaI_truncate64(n); }

inline uint32_t lib_low32(lua_Number n) { return static_cast<uint32_t>(lib_truncate64(n)); }

// Registers each function of a null-terminated list into the table at `tableIndex`.
void lib_register(lua_State* L, int tableIndex, const luaL_reg* functions);

// Sets t[name] = value on the table at `tableIndex`, popping the value on top of the stack.
void lib_setfield(lua_State* L, int tableIndex, const char* name);

// UTF-16 code units as UTF-8 text; an unpaired surrogate becomes U+FFFD.
std::string lib_utf8_from_units(const uint16_t* units, size_t count);

// The units of the wide string at `index` (the argument must be a wide string).
const uint16_t* lib_wide_units(lua_State* L, int index, size_t* count);

// Pushes `count` units as a wide string.
void lib_push_wide(lua_State* L, const uint16_t* units, size_t count);

// Argument counter that never needs an int beyond what a script can hand in.
inline int lib_clamp_int(lua_Number n) {
    int64_t v = lib_truncate64(n);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// luaL_checkint/luaL_optint without the undefined conversion for huge or NaN arguments.
inline int lib_checkint(lua_State* L, int arg) { return lib_clamp_int(luaL_checknumber(L, arg)); }
inline int lib_optint(lua_State* L, int arg, int def) {
    return lib_clamp_int(luaL_optnumber(L, arg, static_cast<lua_Number>(def)));
}

// Registration entry points of the split-out parts of the base and string libraries.
void lib_open_coroutine(lua_State* L);

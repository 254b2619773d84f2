/*
 * Raw registration of C functions and named fields into a table, plus conversion of wide strings
 * between the stack and UTF-8. A table given by a relative index is turned into an absolute one
 * before anything is pushed.
 */
#include "framework/script/lua/lib_common.h"

void lib_register(lua_State* L, int tableIndex, const luaL_reg* functions) {
    // Relative indices are made absolute because pushing shifts them, and pseudo-indices such as
    // LUA_GLOBALSINDEX are left alone; -1 with a top of 5 becomes 5.
    if (tableIndex < 0 && tableIndex > LUA_REGISTRYINDEX) tableIndex = lua_gettop(L) + tableIndex + 1;
    for (; functions->name != nullptr; ++functions) {
        lua_pushstring(L, functions->name);
        lua_pushcfunction(L, functions->func);
        lua_rawset(L, tableIndex);
    }
}

void lib_setfield(lua_State* L, int tableIndex, const char* name) {
    if (tableIndex < 0 && tableIndex > LUA_REGISTRYINDEX) tableIndex = lua_gettop(L) + tableIndex + 1;
    lua_pushstring(L, name);
    // The key goes beneath the value so lua_rawset sees key then value, and both are popped.
    lua_insert(L, -2);
    lua_rawset(L, tableIndex);
}

std::string lib_utf8_from_units(const uint16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // A high and low surrogate pair joins into one code point: D83D DE00 gives 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // One to four bytes by code point size, e.g. U+00E9 as C3 A9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

const uint16_t* lib_wide_units(lua_State* L, int index, size_t* count) {
    *count = lua_strlen(L, index);
    return lua_towstring(L, index);
}

void lib_push_wide(lua_State* L, const uint16_t* units, size_t count) { lua_pushlwstring(L, units, count); }

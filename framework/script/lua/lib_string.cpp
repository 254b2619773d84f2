// The string library: the string table, which also becomes the event table of the string type so
// that ("abc"):upper() works.
#include <cctype>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lib_string.h"
#include "framework/script/lua/lualib.h"

namespace {

// A negative position counts from the end (-1 is the last byte).
long relative_position(long pos, size_t length) {
    // Non-negative positions pass through unchanged. A negative one that reaches before the start
    // clamps to 0: for length 5, -2 gives 4 and -9 gives 0.
    if (pos >= 0) return pos;
    if (static_cast<size_t>(-pos) > length) return 0;
    return static_cast<long>(length) + pos + 1;
}

int str_len(lua_State* L) {
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    lua_pushnumber(L, static_cast<lua_Number>(length));
    return 1;
}

int str_sub(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    // The end defaults to -1, the last byte, so ("hello"):sub(-3) gets start 3 and end 5 and
    // returns "llo".
    long start = relative_position(lib_checkint(L, 2), length);
    long end = relative_position(lib_optint(L, 3, -1), length);
    // Both ends are clamped into 1..length before they are compared, so an empty or reversed range
    // returns the empty string.
    if (start < 1) start = 1;
    if (end > static_cast<long>(length)) end = static_cast<long>(length);
    if (start <= end)
        lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
    else
        lua_pushstring(L, "");
    return 1;
}

template <int (*Convert)(int)>
int map_bytes(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    std::string out(s, length);
    // Each byte is passed as unsigned char so values 128 to 255 reach Convert as non-negative
    // ints.
    for (char& c : out) c = static_cast<char>(Convert(static_cast<unsigned char>(c)));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// These map only ASCII letters and ignore the C locale, so bytes above 127 always come back
// unchanged.
int ascii_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
int ascii_upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int str_char(lua_State* L) {
    int n = lua_gettop(L);
    std::string out;
    for (int i = 1; i <= n; ++i) {
        lua_Number v = luaL_checknumber(L, i);
        // The value must lie in 0..255 and equal its own truncation, so 65 is accepted while 65.5,
        // -1 and 300 raise an error naming that argument.
        int c = lib_clamp_int(v);
        luaL_argcheck(L, c >= 0 && c <= 255 && static_cast<lua_Number>(c) == static_cast<lua_Number>(lib_truncate64(v)), i,
                      "invalid value");
        out += static_cast<char>(c);
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int str_rep(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    int n = lib_checkint(L, 2);
    std::string out;
    // A count of zero or less, or an empty string, returns "" and skips the size checks.
    if (n > 0 && length > 0) {
        // Dividing the product by n detects size_t wrap-around. The result must also stay below
        // 0x7FFFFFFF bytes.
        if (length * static_cast<size_t>(n) / static_cast<size_t>(n) != length ||
            length * static_cast<size_t>(n) >= 0x7FFFFFFFu)
            luaL_error(L, "string size overflow");
        out.reserve(length * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out.append(s, length);
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int str_byte(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    // Returns one byte only, at position 1 by default. A position outside the string returns no
    // values.
    long pos = relative_position(lib_optint(L, 2, 1), length);
    if (pos <= 0 || static_cast<size_t>(pos) > length) return 0;
    lua_pushnumber(L, static_cast<unsigned char>(s[pos - 1]));
    return 1;
}

// Writer for lua_dump: it appends each piece of the dumped chunk to the std::string passed as
// data.
int collect_chunk(lua_State*, const void* p, size_t size, void* data) {
    static_cast<std::string*>(data)->append(static_cast<const char*>(p), size);
    return 0;
}

const luaL_reg string_functions[] = {
    {"len", str_len},
    {"sub", str_sub},
    {"lower", map_bytes<ascii_lower>},
    {"upper", map_bytes<ascii_upper>},
    {"char", str_char},
    {"rep", str_rep},
    {"byte", str_byte},
    {"format", str_format},
    {"dump", str_dump},
    {"find", str_find},
    {"gfind", str_gfind},
    {"gsub", str_gsub},
    {"lualex", str_lualex},
    {"pack", str_pack},
    {"unpack", str_unpack},
    {nullptr, nullptr},
};

}  // namespace

int str_dump(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // Drops any extra arguments so the function is the top stack value when lua_dump runs.
    lua_settop(L, 1);
    std::string chunk;
    if (!lua_dump(L, collect_chunk, &chunk)) luaL_error(L, "unable to dump given function");
    lua_pushlstring(L, chunk.data(), chunk.size());
    return 1;
}

LUALIB_API int luaopen_string(lua_State* L) {
    lua_newtable(L);
    lib_register(L, -1, string_functions);
    // The table is pushed twice: one reference becomes the global "string" and the other is taken
    // by lua_settypemetatable.
    lua_pushvalue(L, -1);
    lib_setfield(L, LUA_GLOBALSINDEX, "string");
    lua_settypemetatable(L, LUA_TSTRING);
    return 0;
}

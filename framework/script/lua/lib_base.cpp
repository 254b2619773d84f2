// The base library: the global functions every script state starts with, the registry names of the
// per-type event tables and (through lib_coroutine.cpp) the coroutine table.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lualib.h"

namespace {

int base_error(lua_State* L) {
    // The level defaults to 1, the function that called error; a level of 0 or less raises the
    // value with no position prefix.
    int level = lib_optint(L, 2, 1);
    luaL_checkany(L, 1);
    // Only the message is kept, so after the concatenation the prefixed text is the single value
    // that lua_error raises.
    lua_settop(L, 1);
    // A wide message is raised as it is: prefixing the narrow position would be a mixed concatenation.
    if ((lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) && level > 0) {
        luaL_where(L, level);
        lua_pushvalue(L, 1);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int base_getmetatable(lua_State* L) {
    luaL_checkany(L, 1);
    if (!lua_getmetatable(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    // When the metatable has a __metatable field, that value is pushed and returned in its place;
    // otherwise nothing is pushed and the metatable itself stays on top as the result.
    luaL_getmetafield(L, 1, "__metatable");
    return 1;
}

int base_setmetatable(lua_State* L) {
    int t = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
    // A metatable carrying __metatable can be neither replaced nor removed.
    if (luaL_getmetafield(L, 1, "__metatable")) luaL_error(L, "cannot change a protected metatable");
    // Trimming to two leaves the new metatable (or nil) on top for lua_setmetatable, which pops it
    // and leaves the table as the returned value.
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// Pushes the function named by argument 1: the function itself, or the one running at that level.
void push_function_at(lua_State* L) {
    // A function argument is used as is; anything else is a stack level, 1 by default, meaning the
    // function that called getfenv or setfenv.
    if (lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        return;
    }
    lua_Debug ar;
    int level = lib_optint(L, 1, 1);
    luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
    // lua_getstack returns 0 when the stack is not that deep.
    if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
    lua_getinfo(L, "f", &ar);
    if (lua_isnil(L, -1))
        luaL_error(L, "no function environment for tail call at level %d", level);
}

// Replaces the table on top by its "__fenv" field when it has one.
void apply_fenv_field(lua_State* L) {
    // The lookup is raw, so an __index metamethod on the table cannot supply the field.
    lua_pushstring(L, "__fenv");
    lua_rawget(L, -2);
    // When the field is absent, the nil is popped and the table kept; when present, the table
    // beneath is removed so the field's value is left.
    if (lua_isnil(L, -1))
        lua_pop(L, 1);
    else
        lua_remove(L, -2);
}

int base_getfenv(lua_State* L) {
    // Level 0 means the running thread's global table.
    if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    } else {
        push_function_at(L);
        // A C function reports the global table rather than an environment of its own.
        if (lua_iscfunction(L, -1))
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        else
            lua_getfenv(L, -1);
    }
    if (lua_istable(L, -1)) apply_fenv_field(L);
    return 1;
}

int base_setfenv(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    // Level 0 replaces the global table of the running thread, unless the current one has a raw
    // __fenv field.
    if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "__fenv");
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1)) luaL_error(L, "`setfenv' cannot change a protected environment");
        }
        // Dropping everything above argument 2 leaves the new table on top for lua_replace to move
        // into the globals slot.
        lua_settop(L, 2);
        lua_replace(L, LUA_GLOBALSINDEX);
        return 0;
    }
    push_function_at(L);
    int fn = lua_gettop(L);
    lua_getfenv(L, fn);
    // The function's current environment is checked the same way: a non-nil raw __fenv field makes
    // it unchangeable.
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "__fenv");
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) luaL_error(L, "`setfenv' cannot change a protected environment");
    }
    // Drops the environment and the lookup result so the function is on top again, then pushes the
    // new table for lua_setfenv.
    lua_settop(L, fn);
    lua_pushvalue(L, 2);
    if (lua_setfenv(L, fn) == 0) luaL_error(L, "`setfenv' cannot change environment of given function");
    return 0;
}

int base_next(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    // A missing key becomes nil, which starts the traversal at the first entry.
    lua_settop(L, 2);
    if (lua_next(L, 1)) return 2;
    lua_pushnil(L);
    return 1;
}

int base_pairs(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    // The global next is fetched raw on each call, so pairs hands out whatever is stored under
    // that name at the time.
    lua_pushstring(L, "next");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

int ipairs_step(lua_State* L) {
    // The control value plus one is the next index; for {10, 20} the calls give 1,10 and 2,20,
    // then index 3 finds nil and returns nothing, which ends the loop.
    lua_Number i = luaL_checknumber(L, 2) + 1;
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushnumber(L, i);
    // lib_clamp_int keeps a huge or NaN control value from an undefined conversion to int.
    lua_rawgeti(L, 1, lib_clamp_int(i));
    if (lua_isnil(L, -1)) return 0;
    return 2;
}

int base_ipairs(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushcfunction(L, ipairs_step);
    lua_pushvalue(L, 1);
    // A starting control value of 0 makes the first step read index 1.
    lua_pushnumber(L, 0);
    return 3;
}

// The unsigned conversion of the original 32-bit C library: optional blanks and sign, an optional
// "0x" in base 16, digits of the base; values past 32 bits saturate, a minus sign negates modulo
// 2^32. Returns false when no digit was read or anything but blanks follows.
bool parse_unsigned_in_base(const char* s, int base, lua_Number* out) {
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    // Only one sign is taken; a second sign leaves no digit to read, so the parse fails.
    if (*s == '-' || *s == '+') negative = (*s++ == '-');
    // The prefix is skipped only when a hex digit follows, so "0x" alone reads the 0 and then
    // fails on the x.
    if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2])))
        s += 2;
    uint64_t value = 0;
    bool overflow = false;
    const char* digits = s;
    for (;; ++s) {
        int c = std::tolower(static_cast<unsigned char>(*s));
        // Letters count from 10 for a to 35 for z, and any other character maps to 99, so the
        // first digit not below the base ends the scan.
        int d = std::isdigit(c) ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : 99;
        if (d >= base) break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Saturates instead of wrapping: "100000000" in base 16 reads as 4294967295.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    // No digit at all, as with an empty or blank string, is a failure.
    if (s == digits) return false;
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    if (*s != '\0') return false;
    uint32_t result = static_cast<uint32_t>(value);
    // Negation is modulo 2^32: "-1" gives 4294967295 and "-10" in base 16 gives 4294967280; a
    // saturated value stays 4294967295 whatever the sign.
    if (negative && !overflow) result = static_cast<uint32_t>(0u - result);
    *out = static_cast<lua_Number>(result);
    return true;
}

int base_tonumber(lua_State* L) {
    int base = lib_optint(L, 2, 10);
    // In base 10, any value lua_isnumber accepts converts, numeric strings included; anything else
    // gives nil.
    if (base == 10) {
        luaL_checkany(L, 1);
        if (lua_isnumber(L, 1)) {
            lua_pushnumber(L, lua_tonumber(L, 1));
            return 1;
        }
        lua_pushnil(L);
        return 1;
    }
    std::string text;
    // A wide string's units are narrowed to their low byte before parsing; 100 or more units give
    // nil without parsing.
    if (lua_type(L, 1) == LUA_TWSTRING) {
        size_t count = 0;
        const uint16_t* units = lib_wide_units(L, 1, &count);
        luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
        if (count >= 100) {
            lua_pushnil(L);
            return 1;
        }
        for (size_t i = 0; i < count; ++i) text += static_cast<char>(units[i] & 0xFF);
    } else {
        text = luaL_checkstring(L, 1);
        luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    }
    lua_Number value = 0;
    // Text the parser rejects gives nil rather than an error.
    if (parse_unsigned_in_base(text.c_str(), base, &value))
        lua_pushnumber(L, value);
    else
        lua_pushnil(L);
    return 1;
}

// Default text of a value without "__tostring": type name and address.
std::string address_text(lua_State* L, int index) {
    char text[64];
    // The type name is capped at 40 characters so that it and the pointer text fit the 64-byte
    // buffer.
    std::snprintf(text, sizeof text, "%.40s: %p", lua_typename(L, lua_type(L, index)), lua_topointer(L, index));
    return text;
}

int base_tostring(lua_State* L) {
    luaL_checkany(L, 1);
    // A __tostring metamethod's result is returned as it stands, without a check of its type.
    if (luaL_callmeta(L, 1, "__tostring")) return 1;
    switch (lua_type(L, 1)) {
        case LUA_TNUMBER:
            lua_pushstring(L, lua_tostring(L, 1));
            break;
        case LUA_TSTRING:
            lua_pushvalue(L, 1);
            break;
        case LUA_TWSTRING: {
            size_t count = 0;
            const uint16_t* units = lib_wide_units(L, 1, &count);
            std::string narrow(count, '\0');
            // Each unit keeps only its low byte, so characters above 255 lose their high bits.
            for (size_t i = 0; i < count; ++i) narrow[i] = static_cast<char>(units[i] & 0xFF);
            lua_pushlstring(L, narrow.data(), narrow.size());
            break;
        }
        case LUA_TBOOLEAN:
            lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
            break;
        case LUA_TNIL:
            lua_pushstring(L, "nil");
            break;
        default:
            // Tables, functions, userdata and threads without __tostring show as type name and
            // address.
            lua_pushstring(L, address_text(L, 1).c_str());
            break;
    }
    return 1;
}

void push_widened(lua_State* L, const char* bytes, size_t length) {
    std::u16string wide(length, u'\0');
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(bytes[i]))));
    lib_push_wide(L, reinterpret_cast<const uint16_t*>(wide.data()), wide.size());
}

int base_towstring(lua_State* L) {
    switch (lua_type(L, 1)) {
        case LUA_TNIL:
            lua_pushstring(L, "nil");
            break;
        case LUA_TNUMBER:
            lua_pushvalue(L, 1);
            lua_towstring(L, -1);
            break;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* bytes = lua_tostring(L, 1);
            length = lua_strlen(L, 1);
            push_widened(L, bytes, length);
            break;
        }
        case LUA_TWSTRING:
            lua_pushvalue(L, 1);
            break;
        case LUA_TTABLE:
        case LUA_TFUNCTION:
        case LUA_TUSERDATA:
        case LUA_TTHREAD: {
            std::string text = address_text(L, 1);
            push_widened(L, text.data(), text.size());
            break;
        }
        // Booleans, light userdata and a missing argument reach this case and raise an argument
        // error.
        default:
            luaL_argerror(L, 1, "value expected");
    }
    return 1;
}

int base_type(lua_State* L) {
    luaL_checkany(L, 1);
    lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
    return 1;
}

// Each argument goes through the global tostring (a wide string through the global towstring,
// written as UTF-8); a result that is neither a string nor a number stops the printing.
int base_print(lua_State* L) {
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        bool wide = lua_type(L, i) == LUA_TWSTRING;
        lua_pushstring(L, wide ? "towstring" : "tostring");
        lua_gettable(L, LUA_GLOBALSINDEX);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        int t = lua_type(L, -1);
        if (t != LUA_TSTRING && t != LUA_TNUMBER && t != LUA_TWSTRING)
            luaL_error(L, "`tostring' must return a string to `print'");
        // Arguments are separated by tabs, and stdout is flushed once, after the closing newline.
        if (i > 1) std::fputs("\t", stdout);
        if (t == LUA_TWSTRING) {
            size_t count = 0;
            const uint16_t* units = lib_wide_units(L, -1, &count);
            std::string text = lib_utf8_from_units(units, count);
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::fwrite(lua_tostring(L, -1), 1, lua_strlen(L, -1), stdout);
        }
        // The converted value is popped so the stack is back at n before the next argument.
        lua_pop(L, 1);
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
    return 0;
}

int base_assert(lua_State* L) {
    luaL_checkany(L, 1);
    // The message goes through "%s", so percent signs in it are printed literally.
    if (!lua_toboolean(L, 1)) luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
    // On success only the first argument is returned.
    lua_settop(L, 1);
    return 1;
}

int base_unpack(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    // Indices 1 to n are read raw, so holes come back as nil.
    int n = luaL_getn(L, 1);
    luaL_checkstack(L, n, "table too big to unpack");
    for (int i = 1; i <= n; ++i) lua_rawgeti(L, 1, i);
    return n;
}

int base_rawequal(lua_State* L) {
    luaL_checkany(L, 1);
    luaL_checkany(L, 2);
    lua_pushboolean(L, lua_rawequal(L, 1, 2));
    return 1;
}

int base_rawget(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_rawget(L, 1);
    return 1;
}

int base_rawset(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    luaL_checkany(L, 3);
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 1;
}

int base_pcall(lua_State* L) {
    luaL_checkany(L, 1);
    // Every argument after the function is passed on; on failure the error value is the only
    // result.
    int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    lua_pushboolean(L, status == 0);
    // The status goes below the results, so the caller sees true followed by the returns, or false
    // and the error.
    lua_insert(L, 1);
    return lua_gettop(L);
}

int base_xpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    // Moving the handler to index 1 leaves the function on top for a call with no arguments, with
    // the handler at the index lua_pcall is given.
    lua_insert(L, 1);
    int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    // The status overwrites the handler's slot, so the returns are the status followed by the
    // results or the error.
    lua_replace(L, 1);
    return lua_gettop(L);
}

int base_collectgarbage(lua_State* L) {
    // With no argument the threshold becomes 0.
    lua_setgcthreshold(L, lib_optint(L, 1, 0));
    return 0;
}

int base_gcinfo(lua_State* L) {
    lua_pushnumber(L, lua_getgccount(L));
    lua_pushnumber(L, lua_getgcthreshold(L));
    return 2;
}

// Leaves the loaded function, or nil and the message.
int load_result(lua_State* L, int status) {
    // On failure the loader leaves its message on top, and nil goes beneath it.
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int base_loadstring(lua_State* L) {
    size_t length = 0;
    const char* source = luaL_checklstring(L, 1, &length);
    // Without a chunk name, the source text itself names the chunk.
    const char* chunkname = luaL_optstring(L, 2, source);
    return load_result(L, luaL_loadbuffer(L, source, length, chunkname));
}

// File names always go through luaL_loadfile, which reads the framework's files (asset names, path
// prefixes, pack files); there is no reading of standard input.
int base_loadfile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    return load_result(L, luaL_loadfile(L, name));
}

int base_dofile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // The top before loading is kept so that all of the chunk's returns can be counted.
    int before = lua_gettop(L);
    if (luaL_loadfile(L, name) != 0) lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - before;
}

// The search path: the global LUA_PATH when it is a string, else the environment's, else "?;?.lua".
const char* require_path(lua_State* L) {
    lua_pushstring(L, "LUA_PATH");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // The returned text lives in the string left on the stack, so it stays valid only while that
    // value stays there.
    if (lua_isstring(L, -1)) return lua_tostring(L, -1);
    lua_pop(L, 1);
    const char* env = std::getenv("LUA_PATH");
    // The chosen path is pushed too, so in every case one value is added to the stack.
    lua_pushstring(L, env != nullptr ? env : "?;?.lua");
    return lua_tostring(L, -1);
}

int base_require(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // From here the stack holds 1 the name, 2 the _LOADED table, then the path string and later
    // the loaded chunk.
    lua_settop(L, 1);
    lua_pushstring(L, "_LOADED");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, 2)) luaL_error(L, "`_LOADED' is not a table");
    lua_pushvalue(L, 1);
    lua_rawget(L, 2);
    // Any true value already stored for the name is returned without loading again; nil or false
    // lets the search go on.
    if (lua_toboolean(L, -1)) return 1;
    lua_pop(L, 1);
    std::string path = require_path(L);
    // The path string stays at this index for the error message.
    int pathIndex = lua_gettop(L);
    int status = LUA_ERRFILE;
    size_t start = 0;
    // Segments are split on ';'; the <= lets a trailing empty segment be seen and skipped, and the
    // loop ends once start passes the end.
    while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) continue;
        // Each '?' becomes the name, and the search resumes after the inserted text so a '?'
        // inside the name is left alone; with "?;?.lua" and name "foo" the candidates are "foo"
        // then "foo.lua".
        for (size_t q = candidate.find('?'); q != std::string::npos; q = candidate.find('?', q + std::strlen(name)))
            candidate.replace(q, 1, name);
        status = luaL_loadfile(L, candidate.c_str());
        // Only a file that cannot be opened moves on: its message is popped and the next candidate
        // tried, while a syntax error stops the search.
        if (status != LUA_ERRFILE) break;
        lua_pop(L, 1);
    }
    if (status == LUA_ERRFILE)
        luaL_error(L, "could not load package `%s' from path `%s'", name, lua_tostring(L, pathIndex));
    if (status != 0)
        luaL_error(L, "error loading package `%s' (%s)", name, lua_tostring(L, -1));
    // The previous _REQUIREDNAME is kept below the chunk, the global is set to the name during the
    // call, and afterwards it is restored.
    lua_pushstring(L, "_REQUIREDNAME");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_insert(L, -2);
    lua_pushstring(L, "_REQUIREDNAME");
    lua_pushvalue(L, 1);
    lua_rawset(L, LUA_GLOBALSINDEX);
    lua_call(L, 0, 1);
    lua_insert(L, -2);
    lua_pushstring(L, "_REQUIREDNAME");
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
    // A chunk returning nil is recorded as true, so the name still counts as loaded.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    // _LOADED[name] is set to the result, which stays on top as the return value.
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -2);
    lua_rawset(L, 2);
    return 1;
}

const luaL_reg base_functions[] = {
    {"error", base_error},
    {"getmetatable", base_getmetatable},
    {"setmetatable", base_setmetatable},
    {"getfenv", base_getfenv},
    {"setfenv", base_setfenv},
    {"next", base_next},
    {"ipairs", base_ipairs},
    {"pairs", base_pairs},
    {"print", base_print},
    {"tonumber", base_tonumber},
    {"tostring", base_tostring},
    {"towstring", base_towstring},
    {"type", base_type},
    {"assert", base_assert},
    {"unpack", base_unpack},
    {"rawequal", base_rawequal},
    {"rawget", base_rawget},
    {"rawset", base_rawset},
    {"pcall", base_pcall},
    {"xpcall", base_xpcall},
    {"collectgarbage", base_collectgarbage},
    {"gcinfo", base_gcinfo},
    {"loadfile", base_loadfile},
    {"dofile", base_dofile},
    {"loadstring", base_loadstring},
    {"require", base_require},
    {nullptr, nullptr},
};

// Registry names of the per-type event tables, indexed by type tag.
const char* const type_table_names[] = {
    nullptr, "_boolean", "_lightuserdata", "_number", "_string", "_table", "_function", "_userdata", "_thread", "_wstring",
};

}  // namespace

LUALIB_API int luaopen_base(lua_State* L) {
    lib_register(L, LUA_GLOBALSINDEX, base_functions);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lib_setfield(L, LUA_GLOBALSINDEX, "_G");
    lua_pushstring(L, "Lua 5.0.2");
    lib_setfield(L, LUA_GLOBALSINDEX, "_VERSION");
    lua_newtable(L);
    lib_setfield(L, LUA_GLOBALSINDEX, "_LOADED");
    // Tags 1 to 9 match the entries of type_table_names; each type's event table is also stored in
    // the registry under its name, e.g. tag 5 as "_table".
    for (int tag = 1; tag <= 9; ++tag) {
        lua_gettypemetatable(L, tag);
        lib_setfield(L, LUA_REGISTRYINDEX, type_table_names[tag]);
    }
    // The coroutine table is made a global as part of opening the base library.
    lib_open_coroutine(L);
    return 0;
}

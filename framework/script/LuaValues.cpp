/*
 * Converts values between a Lua state and host types, reads and writes globals without
 * metamethods, and checks whether a text may stand as a Lua name. The pop helpers remove the top
 * value on every path, including the logged ones.
 */
#include "framework/script/LuaValues.h"

#include <cstring>

#include "framework/core/DebugLog.h"

TString GetLuaString(lua_State* state, int index) {
    const char* text = lua_tostring(state, index);
    if (!text) return TString();
    // The length comes from lua_strlen, so bytes after an embedded NUL are kept.
    return TString(text, static_cast<unsigned>(lua_strlen(state, index)));
}

void PushLuaString(lua_State* state, const TString& text) { lua_pushlstring(state, text.CStr(), text.Length()); }

bool PopLuaBool(lua_State* state) {
    bool value = false;
    switch (lua_type(state, -1)) {
        case LUA_TNIL: break;
        case LUA_TBOOLEAN: value = lua_toboolean(state, -1) != 0; break;
        // Here a number counts by its value, so 0 gives false.
        case LUA_TNUMBER: value = lua_tonumber(state, -1) != 0; break;
        case LUA_TSTRING:
        case LUA_TWSTRING: DebugLog("PopBool used on lua string %s", GetLuaString(state, -1).CStr()); break;
        default:
            DebugLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(state, -1));
            break;
    }
    lua_pop(state, 1);
    return value;
}

TColor PopLuaColor(lua_State* state) {
    if (!lua_istable(state, -1)) {
        DebugLog("TScript::PopColor: the value is a %s, not a colour table", lua_typename(state, lua_type(state, -1)));
        lua_pop(state, 1);
        return TColor();
    }
    float channels[4];
    for (int i = 0; i < 4; i++) {
        // A raw read skips __index: a missing channel is nil, which lua_tonumber reads as 0. Each
        // field is popped at once, so index -1 stays the table.
        lua_rawgeti(state, -1, i + 1);
        channels[i] = LuaNumberToFloat(lua_tonumber(state, -1));
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return TColor(channels[0], channels[1], channels[2], channels[3]);
}

void PushRawGlobal(lua_State* state, const char* name) {
    lua_pushstring(state, name);
    // lua_rawget replaces the pushed name with the global's value, leaving one value more on the
    // stack.
    lua_rawget(state, LUA_GLOBALSINDEX);
}

void SetRawGlobal(lua_State* state, const char* name) {
    lua_pushstring(state, name);
    // The name moves below the value, giving the key-then-value order from which lua_rawset pops
    // both.
    lua_insert(state, -2);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

namespace {

// The reserved words of the language with our extension "continue".
const char* const kReservedWords[] = {"and",   "break", "continue", "do",     "else", "elseif", "end",
                                      "false", "for",   "function", "if",     "in",   "local",  "nil",
                                      "not",   "or",    "repeat",   "return", "then", "true",   "until",
                                      "while"};

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool IsLuaName(const TString& text) {
    const unsigned length = text.Length();
    const char* chars = text.CStr();
    if (length == 0 || !IsNameStart(chars[0])) return false;
    for (unsigned i = 1; i < length; i++) {
        if (!IsNamePart(chars[i])) return false;
    }
    // Reserved words are checked only after the shape test: "while" passes the character loop and
    // is rejected here.
    for (const char* word : kReservedWords) {
        if (std::strcmp(word, chars) == 0) return false;
    }
    return true;
}

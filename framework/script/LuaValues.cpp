#include "framework/script/LuaValues.h"

#include <cstring>

TString GetLuaString(lua_State* state, int index) {
    const char* text = lua_tostring(state, index);
    if (!text) return TString();
    return TString(text, static_cast<unsigned>(lua_strlen(state, index)));
}

void PushLuaString(lua_State* state, const TString& text) { lua_pushlstring(state, text.CStr(), text.Length()); }

void PushRawGlobal(lua_State* state, const char* name) {
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
}

void SetRawGlobal(lua_State* state, const char* name) {
    lua_pushstring(state, name);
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
    for (const char* word : kReservedWords) {
        if (std::strcmp(word, chars) == 0) return false;
    }
    return true;
}

#include "framework/script/ScriptMessage.h"

#include "framework/script/LuaBinding.h"
#include "framework/script/LuaValues.h"

namespace {

const char kMetatableKey[] = "ngMessageMetatable";

void PushMetatable(lua_State* state) {
    lua_pushstring(state, kMetatableKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
}

// "__gc": the collector is done with the message. A script can also reach the function through
// the metatable and call it by hand: the value loses its metatable with its message, so any later
// call (by hand or by the collector) finds no message and does nothing, and the value's fields
// read as nil.
int DeleteScriptMessage(lua_State* state) {
    TMessage* message = LuaToMessage(state, 1);
    if (!message) return 0;
    lua_pushnil(state);
    lua_setmetatable(state, 1);
    delete message;
    return 0;
}

// "__index"(message, key): "type" and "name"; any other key gives nil, a value that is not a
// message gives nothing.
int IndexScriptMessage(lua_State* state) {
    const TMessage* message = LuaToMessage(state, 1);
    if (!message) return 0;
    const TString key = GetLuaString(state, 2);
    if (key == "type") {
        lua_pushnumber(state, message->type);
    } else if (key == "name") {
        PushLuaString(state, message->name);
    } else {
        lua_pushnil(state);
    }
    return 1;
}

}  // namespace

void RegisterMessageMetatable(lua_State* state) {
    // Messages already handed out keep theirs: a second table would make them unrecognisable.
    PushMetatable(state);
    const bool exists = lua_istable(state, -1);
    lua_pop(state, 1);
    if (exists) return;
    lua_pushstring(state, kMetatableKey);
    lua_newtable(state);
    lua_pushstring(state, "__gc");
    PushLuaFunction(state, &DeleteScriptMessage);
    lua_rawset(state, -3);
    lua_pushstring(state, "__index");
    lua_pushcfunction(state, &IndexScriptMessage);
    lua_rawset(state, -3);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

void LuaPushMessage(lua_State* state, TMessage* message) {
    RegisterMessageMetatable(state);
    lua_pushboxedpointer(state, message);
    PushMetatable(state);
    lua_setmetatable(state, -2);
}

TMessage* LuaToMessage(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA) return nullptr;
    if (!lua_getmetatable(state, index)) return nullptr;
    PushMetatable(state);
    const bool isMessage = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return isMessage ? static_cast<TMessage*>(lua_touserdata(state, index)) : nullptr;
}

TLuaMessageWrapper::TLuaMessageWrapper(lua_State* state) : TMessage(0, TString(), nullptr), message_(state) {
    if (!message_.Push(state)) return;
    const TMessage* source = LuaToMessage(state, -1);
    lua_pop(state, 1);
    if (!source) return;
    type = source->type;
    name = source->name;
    target = source->target;
    isScriptMessage_ = true;
}

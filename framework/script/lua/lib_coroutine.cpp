// The coroutine table of the base library.
#include "framework/script/lua/lib_common.h"

namespace {

// Moves `argc` values from L to `co`, resumes it and moves the results (or the error) back.
// Returns the number of results, or -1 with the error value on top of L.
int resume_with(lua_State* L, lua_State* co, int argc) {
    if (!lua_checkstack(co, argc)) luaL_error(L, "too many arguments to resume");
    lua_xmove(L, co, argc);
    int status = lua_resume(co, argc);
    if (status == 0) {
        int results = lua_gettop(co);
        if (!lua_checkstack(L, results)) luaL_error(L, "too many results to resume");
        lua_xmove(co, L, results);
        return results;
    }
    lua_xmove(co, L, 1);
    return -1;
}

int coro_create(lua_State* L) {
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    return 1;
}

int coro_resume(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
    int results = resume_with(L, co, lua_gettop(L) - 1);
    if (results < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, -(results + 1));
    return results + 1;
}

int coro_wrapped_call(lua_State* L) {
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    int results = resume_with(L, co, lua_gettop(L));
    if (results < 0) {
        if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        lua_error(L);
    }
    return results;
}

int coro_wrap(lua_State* L) {
    coro_create(L);
    lua_pushcclosure(L, coro_wrapped_call, 1);
    return 1;
}

int coro_yield(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

// A coroutine is running when it is the caller; it is suspended while it has a call in progress
// (it yielded) or still holds its body function (never resumed); otherwise it has finished.
int coro_status(lua_State* L) {
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
    lua_Debug ar;
    if (L == co)
        lua_pushstring(L, "running");
    else if (lua_getstack(co, 0, &ar) > 0 || lua_gettop(co) > 0)
        lua_pushstring(L, "suspended");
    else
        lua_pushstring(L, "dead");
    return 1;
}

const luaL_reg coroutine_functions[] = {
    {"create", coro_create},
    {"wrap", coro_wrap},
    {"resume", coro_resume},
    {"yield", coro_yield},
    {"status", coro_status},
    {nullptr, nullptr},
};

}  // namespace

void lib_open_coroutine(lua_State* L) {
    lua_newtable(L);
    lib_register(L, -1, coroutine_functions);
    lib_setfield(L, LUA_GLOBALSINDEX, "coroutine");
}

// Runs one script test: fresh state, the three standard libraries, and a few host functions the
// scripts use to reach what only the host can do (a full collection, a yielding host function).
#include <cstdio>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"
#include "framework/script/lua/lualib.h"

namespace {

int fullCollect(lua_State *L) {
  lua_setgcthreshold(L, 0);
  return 0;
}

// Yields its arguments from inside a host function.
int hostYield(lua_State *L) { return lua_yield(L, lua_gettop(L)); }

// Calls its argument from the host, so a yield inside it crosses a host call.
int hostCall(lua_State *L) {
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}


}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s script.lua\n", argv[0]);
    return 2;
  }
  lua_State *L = lua_open();
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  lua_register(L, "fullcollect", fullCollect);
  lua_register(L, "hostyield", hostYield);
  lua_register(L, "hostcall", hostCall);
  int status = luaL_loadfile(L, argv[1]);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status != 0) {
    const char *msg = lua_tostring(L, -1);
    fprintf(stderr, "%s: %s\n", argv[1], msg ? msg : "(error object is not a string)");
  }
  lua_close(L);
  return status == 0 ? 0 : 1;
}

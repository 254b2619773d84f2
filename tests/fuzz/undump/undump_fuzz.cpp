// Feeds arbitrary bytes to the precompiled-chunk loader. Every input must either load or be refused
// with an error; nothing may crash, hang or leak. A chunk that loads is dumped again and then run
// under an instruction and memory budget: the loader's code checker is what stands between outside
// bytes and the virtual machine, so running what it accepts is the real test of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

namespace {

int discard(lua_State*, const void*, size_t, void*) { return 0; }

int instructionsLeft = 0;

void budget(lua_State* L, lua_Debug*) {
    if (--instructionsLeft <= 0 || lua_getgccount(L) > 32 * 1024) {
        lua_pushstring(L, "budget spent");
        lua_error(L);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs that do not start with the signature byte would go to the parser instead; the loader
    // is the target here, so they are given that byte.
    std::string chunk(reinterpret_cast<const char*>(data), size);
    if (chunk.empty() || chunk[0] != '\033') chunk.insert(chunk.begin(), '\033');
    lua_State* L = lua_open();
    if (L == nullptr) return 0;
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=fuzz") == 0) {
        lua_dump(L, discard, nullptr);
        instructionsLeft = 20000;
        lua_sethook(L, budget, LUA_MASKCOUNT, 1);
        lua_pcall(L, 0, 0, 0);
    }
    lua_close(L);
    return 0;
}

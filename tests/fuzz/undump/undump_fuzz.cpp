// Feeds arbitrary bytes to the precompiled-chunk loader. Every input must either load (and then
// dump again) or be refused with an error; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

namespace {

int discard(lua_State*, const void*, size_t, void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs that do not start with the signature byte would go to the parser instead; the loader
    // is the target here, so they are given that byte.
    std::string chunk(reinterpret_cast<const char*>(data), size);
    if (chunk.empty() || chunk[0] != '\033') chunk.insert(chunk.begin(), '\033');
    lua_State* L = lua_open();
    if (L == nullptr) return 0;
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=fuzz") == 0) lua_dump(L, discard, nullptr);
    lua_close(L);
    return 0;
}

/*
 * Compiles the embedded Lua library once, in a throwaway state, into a precompiled chunk kept for
 * the program's life. RunAnimationLibrary loads that chunk into each caller's state and runs it
 * protected. A source that fails to compile leaves the chunk empty, so every later run fails.
 */
#include "framework/graphics/AnimationLibrary.h"

#include "framework/core/DebugLog.h"
#include "framework/graphics/AnimationLibrarySource.h"
#include "framework/script/LuaValues.h"
#include "framework/script/ScriptCalls.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/lua/lauxlib.h"

namespace {

constexpr const char* kChunkName = "ganimationscript";

// Writer for lua_dump: appends each piece to the string, and returning 0 lets the dump go on.
int AppendChunkPiece(lua_State*, const void* piece, size_t size, void* chunk) {
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(piece), size);
    return 0;
}

std::string Compile() {
    std::string chunk;
    lua_State* state = lua_open();
    if (!state) return chunk;
    if (luaL_loadbuffer(state, reinterpret_cast<const char*>(kAnimationLibrarySource), kAnimationLibrarySourceSize,
                        kChunkName) != 0) {
        DebugLog("The animation library does not compile: %s", GetLuaString(state, -1).CStr());
    } else {
        lua_dump(state, &AppendChunkPiece, &chunk);
    }
    lua_close(state);
    return chunk;
}

}  // namespace

const std::string& GetAnimationLibraryChunk() {
    // A function-local static, so only the first call compiles and every later call,
    // PrepareAnimationLibrary's included, reuses the result.
    static const std::string chunk = Compile();
    return chunk;
}

void PrepareAnimationLibrary() { GetAnimationLibraryChunk(); }

bool RunAnimationLibrary(lua_State* state) {
    const std::string& chunk = GetAnimationLibraryChunk();
    TLuaStackGuard guard(state);
    if (chunk.empty() || luaL_loadbuffer(state, chunk.data(), chunk.size(), kChunkName) != 0) {
        DebugLog("The animation library could not be loaded");
        return false;
    }
    return CallWithAlert(state, 0, 0) == 0;
}

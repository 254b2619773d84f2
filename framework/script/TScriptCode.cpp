/*
 * Turns a script file into a precompiled chunk and shares it through the asset manager. Get first
 * looks for a live asset under the file name. Only when there is none does it compile the file in
 * a state of its own, dump the loaded function to bytes and register the result under that name.
 * The compiling state is opened and closed inside Compile, whether loading succeeds or not.
 */
#include "framework/script/TScriptCode.h"

#include "framework/core/TAssetManager.h"
#include "framework/script/LuaValues.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/script/lua/lua.h"

namespace {

// Chunk writer for lua_dump: appends each piece to the std::string passed as data. The dumper
// ignores the returned value.
int AppendChunkPiece(lua_State*, const void* piece, size_t size, void* chunk) {
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(piece), size);
    return 0;
}

// Compiles the file in a state of its own; empty on failure.
std::shared_ptr<TScriptCode> Compile(const TString& fileName, const TString& luaPath, TString* errorText) {
    lua_State* state = lua_open();
    if (!state) return nullptr;
    // The path goes in as a value: it never becomes part of a Lua text.
    PushLuaString(state, luaPath.IsEmpty() ? TString("assets/?;../?;?") : luaPath);
    SetRawGlobal(state, "LUA_PATH");
    std::shared_ptr<TScriptCode> code;
    if (luaL_loadfile(state, fileName.CStr()) != 0) {
        if (errorText) *errorText = GetLuaString(state, -1);
    } else {
        std::string chunk;
        lua_dump(state, &AppendChunkPiece, &chunk);
        code = std::make_shared<TScriptCode>(std::move(chunk));
    }
    lua_close(state);
    return code;
}

}  // namespace

std::shared_ptr<TScriptCode> TScriptCode::Get(const TString& fileName, const TString& luaPath, TString* errorText) {
    if (fileName.IsEmpty()) return nullptr;
    TAssetManager* assets = TAssetManager::GetInstance();
    if (assets) {
        if (std::shared_ptr<TScriptCode> cached = AssetCast<TScriptCode>(assets->FindAsset(fileName).get())) {
            return cached;
        }
    }
    std::shared_ptr<TScriptCode> code = Compile(fileName, luaPath, errorText);
    if (code && assets) assets->AddAsset(fileName, code);
    return code;
}

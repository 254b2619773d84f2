// The functions an animated sprite gives its script. Whole-number arguments are rounded to the
// nearest integer; NaN and numbers outside the integer range count as 0.
//
// A script steps its sprite on a timer of its own, outside any screen's step: each change it makes
// to what the sprite shows asks the windows for a frame, or a screen that rests would not show it.
#include <cmath>

#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TScript.h"

namespace {

int RoundedArgument(lua_State* state, int index) {
    const lua_Number number = lua_tonumber(state, index);
    if (!(number > -2147483648.5 && number < 2147483647.5)) return 0;
    return static_cast<int>(std::lround(number));
}

void AskForFrame() {
    if (TRenderer* renderer = TRenderer::GetExisting()) renderer->GetDisplay().GetHost().InvalidateWindows();
}

}  // namespace

void TAnimatedSprite::BindScriptFunctions(lua_State* state) {
    bindings_.Bind(state, "SetCurrentFrame", this, &TAnimatedSprite::LuaSetCurrentFrame);
    bindings_.Bind(state, "WaitLuaNextFrame", this, &TAnimatedSprite::LuaWaitLuaNextFrame);
    bindings_.Bind(state, "Die", this, &TAnimatedSprite::LuaDie);
    bindings_.Bind(state, "Pause", this, &TAnimatedSprite::LuaPause);
    bindings_.Bind(state, "IsPlaying", this, &TAnimatedSprite::LuaIsPlaying);
    bindings_.Bind(state, "Load", this, &TAnimatedSprite::LuaLoad);
    bindings_.Bind(state, "GetScript", this, &TAnimatedSprite::LuaGetScript);
    bindings_.Bind(state, "SetAlpha", this, &TAnimatedSprite::LuaSetAlpha);
    bindings_.Bind(state, "SetLayer", this, &TAnimatedSprite::LuaSetLayer);
    bindings_.Bind(state, "RemoveSprite", this, &TAnimatedSprite::LuaRemoveSprite);
    bindings_.Bind(state, "Random", this, &TAnimatedSprite::LuaRandom);
}

int TAnimatedSprite::LuaSetCurrentFrame(lua_State* state) {
    const int before = currentFrame_;
    SetCurrentFrame(RoundedArgument(state, 1));
    if (currentFrame_ != before) AskForFrame();
    return 0;
}

// ([ms]): waits ms milliseconds between frames from now on, or, without exactly one argument,
// until the sprite is un-paused; then yields. Where no yield is possible (a description's top
// level, inside pcall) it returns at once.
int TAnimatedSprite::LuaWaitLuaNextFrame(lua_State* state) {
    if (!lua_canyield(state)) return 0;
    if (TScript* thread = thread_.script) {
        if (lua_gettop(state) == 1) {
            thread->Schedule(static_cast<uint32_t>(RoundedArgument(state, 1)), true, true, false);
        } else {
            thread->Stop();
        }
    }
    return lua_yield(state, 0);
}

// The script is discarded too: the next Play builds it again from the texture's source.
int TAnimatedSprite::LuaDie(lua_State*) {
    StopThread(true);
    RetireScript();
    return 0;
}

int TAnimatedSprite::LuaPause(lua_State* state) {
    Pause(lua_toboolean(state, 1) != 0, RoundedArgument(state, 2));
    return 0;
}

int TAnimatedSprite::LuaIsPlaying(lua_State* state) {
    lua_pushboolean(state, IsPlaying(RoundedArgument(state, 1)) ? 1 : 0);
    return 1;
}

int TAnimatedSprite::LuaLoad(lua_State* state) {
    const bool loaded = Load(GetLuaString(state, 1), GetLuaString(state, 2), GetLuaString(state, 3));
    AskForFrame();
    lua_pushboolean(state, loaded ? 1 : 0);
    return 1;
}

int TAnimatedSprite::LuaGetScript(lua_State* state) {
    PushLuaString(state, animation_ ? animation_->GetScript() : TString());
    return 1;
}

int TAnimatedSprite::LuaSetAlpha(lua_State* state) {
    const float before = GetDrawSpec().alpha;
    SetAlpha(LuaNumberToFloat(lua_tonumber(state, 1)));
    if (!(GetDrawSpec().alpha == before)) AskForFrame();
    return 0;
}

int TAnimatedSprite::LuaSetLayer(lua_State* state) {
    SetLayer(RoundedArgument(state, 1));
    AskForFrame();
    return 0;
}

// May destroy this sprite: nothing of it is touched afterwards.
int TAnimatedSprite::LuaRemoveSprite(lua_State*) {
    AskForFrame();
    RemoveSprite();
    return 0;
}

int TAnimatedSprite::LuaRandom(lua_State* state) {
    lua_pushnumber(state, Random(RoundedArgument(state, 1), RoundedArgument(state, 2)));
    return 1;
}

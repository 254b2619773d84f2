// A sprite whose frames are stepped by a Lua script. Each animated sprite owns one script with a
// Lua state of its own: the animation library runs in it first, the sprite's operations are bound
// into it as globals, and then the animated texture's source defines the sequences (DoAnim and
// others). Play starts a coroutine thread of that state that runs one sequence; the thread is a
// timed task on the platform's task list, resumed whenever its wait has passed, so an animation
// advances one frame per wait. The scripts run on the sprite's clock (platform time without one).
//
// Scripts are never deleted while they may run: one taken off the task list is retired and
// deleted at the next stop, and one still running or still held by a task pass waits for that.
#pragma once

#include <memory>

#include "framework/core/TString.h"
#include "framework/graphics/TSprite.h"
#include "framework/script/LuaBinding.h"

class TAnimatedTexture;
class TClock;
class TScript;
class TTaskList;

class TAnimatedSprite : public TSprite {
public:
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    static std::shared_ptr<TAnimatedSprite> Create(int layer);
    ~TAnimatedSprite() override;

    const char* GetClassName() const override { return "TAnimatedSprite"; }
    bool IsKindOf(const void* classKey) const override { return classKey == TypeKey() || TSprite::IsKindOf(classKey); }
    // Shows the sprite's current frame of its animated texture.
    void Draw(const TDrawSpec& parent, int depth) override;
    // Without an anchor of its own the sprite is bounded around the current frame's origin.
    TRect GetBoundingRect(const TDrawSpec& parent, int depth) override;
    // Also becomes the animated texture when it is one (else there is none).
    void SetTexture(std::shared_ptr<TTexture> texture) override;

    // The animated texture becomes TAnimatedTexture::Get(name, image, mask); the texture drawn
    // (SetTexture) stays as it is. False when there is none of that name.
    bool Load(const TString& name, const TString& image, const TString& mask);
    // Starts a new thread in the script (built first when there is none yet; nothing happens
    // without one and without a texture) and runs the global function of that name in it, up to
    // its first wait. An empty name only starts the thread.
    void Play(const TString& sequence);
    // Stops the thread; the script keeps the globals the thread last saw.
    void Stop();
    // -1 hides the sprite; below that nothing changes. The texture follows only within its frames.
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const { return currentFrame_; }
    // Stops or restarts (1 ms later) the thread's timer; with depth != 0 also that of the animated
    // children, depth - 1 levels down (-1: all).
    void Pause(bool pause, int depth);
    // The thread waits inside the sequence (paused or not), here or, with depth != 0, below.
    bool IsPlaying(int depth) const;
    // Out of the parent's children; the parent may hold the last reference.
    void RemoveSprite();
    void SetAlpha(float alpha);
    // False while the sprite has a script (until the script calls "Die"); with depth != 0 also
    // false while an animated child down to that depth has one.
    bool HasNoScript(int depth) const;
    // The running thread, else the script (built on first use).
    TScript* GetScript();
    // The clock the scripts run on; null: platform time. The running script and thread move to it.
    void SetClock(TClock* clock);
    TClock* GetClock() const { return clock_; }
    std::shared_ptr<TAnimatedTexture> GetAnimatedTexture() const { return animation_; }

    // The script functions: lo + a platform random number modulo (hi - lo); lo when hi <= lo.
    static int Random(int lo, int hi);

protected:
    explicit TAnimatedSprite(int layer) : TSprite(layer) {}

private:
    // A script and the task list it was put on (null when it is on none).
    struct ListedScript {
        TScript* script = nullptr;
        TTaskList* list = nullptr;
    };

    void MakeScript();
    void StartThread();
    // handBack: the script takes over the thread's globals first.
    void StopThread(bool handBack);
    void HandBackGlobals();
    // The script leaves the task list and waits, stopped, for the next stop to delete it.
    void RetireScript();
    static void List(ListedScript& slot, TScript* script);
    // Off the task list; forgotten when the list went away with the platform (it deleted it).
    static void Unlist(ListedScript& slot);
    static void Dispose(ListedScript& slot);

    // The script functions, bound as globals of the script's state (AnimatedSpriteBindings.cpp).
    void BindScriptFunctions(lua_State* state);
    int LuaSetCurrentFrame(lua_State* state);
    int LuaWaitLuaNextFrame(lua_State* state);
    int LuaDie(lua_State* state);
    int LuaPause(lua_State* state);
    int LuaIsPlaying(lua_State* state);
    int LuaLoad(lua_State* state);
    int LuaGetScript(lua_State* state);
    int LuaSetAlpha(lua_State* state);
    int LuaSetLayer(lua_State* state);
    int LuaRemoveSprite(lua_State* state);
    int LuaRandom(lua_State* state);

    int currentFrame_ = 0;
    std::shared_ptr<TAnimatedTexture> animation_;
    TClock* clock_ = nullptr;
    ListedScript script_;
    ListedScript thread_;
    ListedScript retiredScript_;
    ListedScript retiredThread_;
    TLuaBindingSet bindings_;
};

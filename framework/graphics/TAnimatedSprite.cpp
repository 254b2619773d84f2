/*
 * Each sprite holds four script slots: the main script, the running thread and a retired copy of
 * each. A script taken off the task list is stopped and moved to its retired slot, and the next
 * stop or rebuild hands it to DisposeScript, so a script whose code may still be on the stack is
 * not deleted under itself. MakeScript builds the Lua state, StartThread makes a coroutine of it
 * and lists it, and Play resumes the named global in that coroutine. Play, GetScript and
 * RemoveSprite hold a shared_ptr to the sprite while script code or removal could drop its last
 * reference.
 */
#include "framework/graphics/TAnimatedSprite.h"

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/AnimationLibrary.h"
#include "framework/graphics/ScriptDisposal.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/script/LuaValues.h"
#include "framework/script/ScriptCalls.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) {
    return std::shared_ptr<TAnimatedSprite>(new TAnimatedSprite(layer));
}

// The order matters: the bindings go first, then the thread is retired without copying its globals
// back, then the main script, and both retired slots go to DisposeScript, which deletes each now
// or once it is free.
TAnimatedSprite::~TAnimatedSprite() {
    // A script still running (its sequence removed this sprite) must find no sprite behind its
    // functions any more.
    bindings_.Clear();
    StopThread(false);
    RetireScript();
    Dispose(retiredThread_);
    Dispose(retiredScript_);
}

// Without a platform, slot.list stays null: the script is on no list, and Unlist leaves it alone.
void TAnimatedSprite::List(ListedScript& slot, TScript* script) {
    slot.script = script;
    slot.list = nullptr;
    if (TPlatform* platform = TPlatform::GetInstance()) {
        slot.list = platform->GetTaskList();
        slot.list->AddTask(script);
    }
}

void TAnimatedSprite::Unlist(ListedScript& slot) {
    if (!slot.list) return;
    // A script's task never asks to be deleted, so only the list's own end (the platform's shut
    // down) takes it away: then the list has deleted it.
    TPlatform* platform = TPlatform::GetInstance();
    // When the platform is gone, its list is another one, or RemoveTask finds nothing, the slot
    // drops the pointer, so the caller neither stops nor disposes that script.
    if (!platform || platform->GetTaskList() != slot.list || !slot.list->RemoveTask(slot.script)) slot.script = nullptr;
    slot.list = nullptr;
}

void TAnimatedSprite::Dispose(ListedScript& slot) {
    // After Unlist the pointer is null if the list already deleted the script; DisposeScript
    // ignores null.
    Unlist(slot);
    DisposeScript(slot.script);
    slot.script = nullptr;
}

void TAnimatedSprite::SetTexture(std::shared_ptr<TTexture> texture) {
    TSprite::SetTexture(texture);
    // AssetCast gives null for a texture that is not animated, so a plain texture clears the
    // animation.
    animation_ = texture ? AssetCast<TAnimatedTexture>(texture.get()) : nullptr;
}

bool TAnimatedSprite::Load(const TString& name, const TString& image, const TString& mask) {
    animation_ = TAnimatedTexture::Get(name, image, mask);
    return animation_ != nullptr;
}

void TAnimatedSprite::SetCurrentFrame(int frame) {
    // A frame past the texture's count is still stored: with 10 frames, SetCurrentFrame(12) keeps
    // 12 here while the texture keeps its old frame.
    if (frame < -1) return;
    currentFrame_ = frame;
    if (animation_ && frame < animation_->GetFrameCount()) animation_->SetCurrentFrame(frame);
}

void TAnimatedSprite::SetAlpha(float alpha) { GetDrawSpec().alpha = alpha; }

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth) {
    // The animated texture is shared by sprites, so each draw first sets this sprite's frame on
    // it.
    if (animation_) animation_->SetCurrentFrame(currentFrame_);
    TSprite::Draw(parent, depth);
}

TRect TAnimatedSprite::GetBoundingRect(const TDrawSpec& parent, int depth) {
    TDrawSpec& spec = GetDrawSpec();
    // Records whether the anchor flag was added here, so only that flag is taken off after
    // measuring and a caller's own anchor stays.
    bool anchoredHere = false;
    if (animation_ && !(spec.flags & TDrawSpec::kUseAnchor)) {
        // The texture is shared: it measures this sprite's frame, as drawing would.
        animation_->SetCurrentFrame(currentFrame_);
        if (const AnimationFrame* frame = animation_->GetFrame(animation_->GetCurrentFrame())) {
            spec.flags |= TDrawSpec::kUseAnchor;
            anchoredHere = true;
            spec.anchor = TVec2(float(frame->registrationX), float(frame->registrationY));
            if (spec.flags & TDrawSpec::kMirrorHorizontally)
                spec.anchor.x = float(int64_t(frame->width) - frame->registrationX);
            if (spec.flags & TDrawSpec::kMirrorVertically)
                spec.anchor.y = float(int64_t(frame->height) - frame->registrationY);
        }
    }
    const TRect bounds = TSprite::GetBoundingRect(parent, depth);
    if (anchoredHere) spec.flags &= ~uint32_t(TDrawSpec::kUseAnchor);
    return bounds;
}

void TAnimatedSprite::SetClock(TClock* clock) {
    clock_ = clock;
    if (script_.script) script_.script->SetClock(clock);
    if (thread_.script) thread_.script->SetClock(clock);
}

void TAnimatedSprite::MakeScript() {
    // Runs while script_ still names the old script, so the thread's globals go back to it before
    // it is retired.
    StopThread(true);
    Dispose(retiredScript_);
    RetireScript();
    auto* script = new TScript();
    script->SetClock(clock_);
    List(script_, script);
    lua_State* state = script->GetState();
    // The globals bound into an earlier script go: that script never runs again.
    bindings_.Clear();
    RunAnimationLibrary(state);
    BindScriptFunctions(state);
    // Without an animated texture the script holds only the library and the bound functions.
    if (animation_) script->DoLuaString(animation_->GetScript());
}

void TAnimatedSprite::RetireScript() {
    if (!script_.script) return;
    Dispose(retiredScript_);
    Unlist(script_);
    // Unlist may have nulled the pointer (the list deleted the script); then nothing is stopped
    // and the retired slot gets null.
    if (script_.script) script_.script->Stop();
    retiredScript_.script = script_.script;
    script_.script = nullptr;
}

void TAnimatedSprite::StartThread() {
    StopThread(true);
    // Needs script_.script; Play and MakeScript see that it exists.
    TScript* thread = script_.script->NewThread();
    if (clock_) thread->SetClock(clock_);
    List(thread_, thread);
}

void TAnimatedSprite::Stop() { StopThread(true); }

void TAnimatedSprite::StopThread(bool handBack) {
    // Each stop first disposes the thread retired by the previous stop, so at most one retired
    // thread is held.
    Dispose(retiredThread_);
    if (!thread_.script) return;
    if (handBack && script_.script) HandBackGlobals();
    Unlist(thread_);
    if (thread_.script) thread_.script->Stop();
    retiredThread_.script = thread_.script;
    thread_.script = nullptr;
}

// The thread's _G table moves to the main state, is parked in a global, then passed to setfenv(0,
// table) through CallWithAlert, replacing the main state's globals. The stack guards restore both
// stacks on every return.
void TAnimatedSprite::HandBackGlobals() {
    lua_State* thread = thread_.script->GetState();
    lua_State* main = script_.script->GetState();
    // A script suspended in a coroutine of its own cannot take a call.
    if (lua_isyielded(main)) return;
    TLuaStackGuard threadGuard(thread);
    TLuaStackGuard mainGuard(main);
    PushRawGlobal(thread, "_G");
    // setfenv refuses anything but a table with an error, which only a protected call may raise.
    if (!lua_istable(thread, -1)) return;
    lua_xmove(thread, main, 1);
    SetRawGlobal(main, "_tempGlobalEnv");
    PushRawGlobal(main, "setfenv");
    lua_pushnumber(main, 0);
    PushRawGlobal(main, "_tempGlobalEnv");
    // Cleared before the call, in the table it was set in: the call replaces the globals.
    lua_pushnil(main);
    SetRawGlobal(main, "_tempGlobalEnv");
    CallWithAlert(main, 2, 0);
}

void TAnimatedSprite::Play(const TString& sequence) {
    // The sequence may remove this sprite from a parent that held the last reference.
    const std::shared_ptr<TSprite> keepAlive = shared_from_this();
    if (!script_.script) {
        if (!animation_) return;
        MakeScript();
    }
    StartThread();
    if (sequence.IsEmpty()) return;
    TScript* thread = thread_.script;
    lua_State* state = thread->GetState();
    PushRawGlobal(state, sequence.CStr());
    const std::shared_ptr<TScriptState> host = TScriptState::Find(state);
    int status;
    {
        // While the scope lasts the state counts as running, which DisposeScript's busy check
        // sees, so a script disposed by its own sequence is not deleted during the resume.
        TScriptState::RunScope run(host.get());
        // No arguments; the sequence runs until its first yield, its return or an error.
        status = lua_resume(state, 0);
    }
    if (status != 0) DebugLog("lua_resume error: %s", GetLuaString(state, -1).CStr());
    // Whatever the sequence yielded or returned is not wanted; a suspended thread keeps its own
    // stack below the yield.
    lua_settop(state, 0);
}

TScript* TAnimatedSprite::GetScript() {
    if (thread_.script) return thread_.script;
    if (!script_.script) {
        // MakeScript runs the texture's source, which may remove the sprite.
        const std::shared_ptr<TSprite> keepAlive = shared_from_this();
        MakeScript();
    }
    return script_.script;
}

void TAnimatedSprite::Pause(bool pause, int depth) {
    if (TScript* thread = thread_.script) {
        if (pause) thread->Stop();
        else thread->Schedule(1, true, true, false);
    }
    // A depth of -1 counts down to -2, -3 and so on and never reaches 0, so it covers every level.
    if (depth == 0) return;
    for (const auto& child : GetChildren())
        if (child->IsKindOf(TypeKey())) static_cast<TAnimatedSprite*>(child.get())->Pause(pause, depth - 1);
}

bool TAnimatedSprite::IsPlaying(int depth) const {
    // A thread that returned or failed is not yielded and does not count as playing.
    if (thread_.script && thread_.script->IsYielded()) return true;
    if (depth == 0) return false;
    for (const auto& child : GetChildren())
        if (child->IsKindOf(TypeKey()) && static_cast<const TAnimatedSprite*>(child.get())->IsPlaying(depth - 1)) return true;
    return false;
}

bool TAnimatedSprite::HasNoScript(int depth) const {
    // Only the main script counts here; the thread does not.
    if (script_.script) return false;
    if (depth == 0) return true;
    for (const auto& child : GetChildren())
        if (child->IsKindOf(TypeKey()) && !static_cast<const TAnimatedSprite*>(child.get())->HasNoScript(depth - 1)) return false;
    return true;
}

void TAnimatedSprite::RemoveSprite() {
    TSprite* parent = GetParent();
    if (!parent) return;
    const std::shared_ptr<TSprite> self = shared_from_this();
    parent->RemoveChild(self);
}

int TAnimatedSprite::Random(int lo, int hi) {
    if (hi <= lo) return lo;
    // Computed in 64 bits: lo = INT_MIN and hi = INT_MAX give 4294967295, which no int holds. With
    // lo 5, hi 8 and word 10, width 3 gives 10 % 3 = 1 and the result 6; the result stays within
    // lo to hi - 1.
    const uint64_t width = uint64_t(int64_t(hi) - lo);
    TPlatform* platform = TPlatform::GetInstance();
    // Without a platform the word is 0 and the result is lo.
    const uint32_t word = platform ? platform->Random() : 0;
    return int(int64_t(lo) + int64_t(word % width));
}

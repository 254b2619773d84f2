/*
 * Ties each interpreter state to a host record. Open stores a light pointer to the record in the
 * state's registry under the address of a private byte, and Find and IsHosted read it back from
 * any thread of that state. The record closes the state when destroyed and owns the wrappers
 * queued for deletion. RunScope counts nested host calls so that ReleasePending frees those
 * wrappers only outside every call. TScriptStateLink keeps either a weak hold on the record or a
 * raw pointer to a state the host did not open.
 */
#include "framework/script/TScriptState.h"

#include <new>

#include "framework/script/ScriptLimits.h"
#include "framework/script/TLuaObjectWrapper.h"

namespace {

// The registry key under which a state keeps a light pointer to its host record.
const char kHostKey = 0;

// The address of kHostKey is the key; being a light userdata, it is distinct from every string or
// number key in the registry.
void* HostKey() { return const_cast<char*>(&kHostKey); }

}  // namespace

std::shared_ptr<TScriptState> TScriptState::Open(lua_State* adopt) {
    lua_State* main = adopt ? adopt : lua_open();
    if (!main) throw std::bad_alloc();
    ApplyScriptLimits(main);
    std::shared_ptr<TScriptState> state(new TScriptState(main));
    lua_pushlightuserdata(main, HostKey());
    lua_pushlightuserdata(main, state.get());
    lua_rawset(main, LUA_REGISTRYINDEX);
    return state;
}

namespace {

TScriptState* LookUpHost(lua_State* state) {
    lua_pushlightuserdata(state, HostKey());
    lua_rawget(state, LUA_REGISTRYINDEX);
    auto* host = static_cast<TScriptState*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return host;
}

}  // namespace

std::shared_ptr<TScriptState> TScriptState::Find(lua_State* state) {
    TScriptState* host = LookUpHost(state);
    // Once the last shared owner has gone, weak_from_this no longer locks, so a state that is
    // still closing yields an empty pointer here while IsHosted still answers true.
    return host ? host->weak_from_this().lock() : nullptr;
}

bool TScriptState::IsHosted(lua_State* state) { return LookUpHost(state) != nullptr; }

TScriptState::~TScriptState() {
    // The wrappers find their state closing and leave it alone.
    for (TLuaObjectWrapper* wrapper : pending_) delete wrapper;
    lua_close(main_);
}

void TScriptState::AddPending(TLuaObjectWrapper* wrapper) { pending_.push_back(wrapper); }

void TScriptState::ReleasePending() {
    if (IsRunning() || pending_.empty()) return;
    std::vector<TLuaObjectWrapper*> done;
    done.swap(pending_);
    for (TLuaObjectWrapper* wrapper : done) delete wrapper;
}

TScriptState::RunScope::RunScope(TScriptState* state) : state_(state) {
    if (state_) state_->runDepth_++;
}

TScriptState::RunScope::~RunScope() {
    if (state_) state_->runDepth_--;
}

TScriptStateLink::TScriptStateLink(lua_State* state) : unhosted_(nullptr) {
    if (!TScriptState::IsHosted(state)) {
        unhosted_ = state;
    } else {
        // Empty while the state is closing: the link is dead from the start.
        host_ = TScriptState::Find(state);
    }
}

TScriptStateLink::Hold TScriptStateLink::Lock() const {
    Hold hold;
    if (unhosted_) {
        hold.state = unhosted_;
    } else if ((hold.host = host_.lock())) {
        hold.state = hold.host->GetMainThread();
    }
    return hold;
}

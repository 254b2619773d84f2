#include "framework/script/TScriptState.h"

#include <algorithm>
#include <new>

namespace {

// The registry key under which a state keeps a light pointer to its host record.
const char kHostKey = 0;

void* HostKey() { return const_cast<char*>(&kHostKey); }

}  // namespace

std::shared_ptr<TScriptState> TScriptState::Open(lua_State* adopt) {
    lua_State* main = adopt ? adopt : lua_open();
    if (!main) throw std::bad_alloc();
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
    return host ? host->weak_from_this().lock() : nullptr;
}

bool TScriptState::IsHosted(lua_State* state) { return LookUpHost(state) != nullptr; }

TScriptState::~TScriptState() { lua_close(main_); }

void TScriptState::AddScript(TScript* script, lua_State* thread) {
    scripts_[thread] = script;
    order_.push_back(script);
}

void TScriptState::RemoveScript(TScript* script) {
    for (auto it = scripts_.begin(); it != scripts_.end();) {
        it = it->second == script ? scripts_.erase(it) : std::next(it);
    }
    order_.erase(std::remove(order_.begin(), order_.end(), script), order_.end());
    std::replace(running_.begin(), running_.end(), script, static_cast<TScript*>(nullptr));
}

TScript* TScriptState::FindScript(lua_State* thread) const {
    const auto found = scripts_.find(thread);
    return found == scripts_.end() ? nullptr : found->second;
}

TScript* TScriptState::FindHolder(lua_State* thread) const {
    if (TScript* own = FindScript(thread)) return own;
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
        if (*it) return *it;
    }
    return order_.empty() ? nullptr : order_.front();
}

TScript* TScriptState::FindOtherScript(const TScript* script) const {
    for (TScript* other : order_) {
        if (other != script) return other;
    }
    return nullptr;
}

TScriptState::RunScope::RunScope(TScriptState* state, TScript* script) : state_(state) {
    if (state_) state_->running_.push_back(script);
}

TScriptState::RunScope::~RunScope() {
    if (state_) state_->running_.pop_back();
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

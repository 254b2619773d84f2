// Binding host functions to script globals.
//
// A bound function is a host closure whose one upvalue is a userdata holding a trivially copyable
// record: {object, member-function pointer} for a member, {function pointer} for a plain function.
// The record has no finaliser and never keeps its object alive. One adaptor per record type (made
// by the templates below) copies the record out of the upvalue on every call, reads the arguments
// from stack index 1 on, calls, and pushes the result.
//
// Use: give the owner of the bound members a TLuaBindingSet member and bind through it:
//
//     class CMapScreen : public TWindow {
//         int  GetLevel();                           // -> number
//         void LaunchLevel(int level, TString name); // numbers truncate toward zero; strings may be ""
//         bool IsLocked(int level);                  // -> boolean
//         int  Raw(lua_State* state);                // reads its own arguments, returns a result count
//         TLuaBindingSet bindings_;                  // last member: it goes first
//     };
//     lua_State* state = script->GetState();        // the UI script's, an animation script's, ...
//     bindings_.Bind(state, "GetLevel", this, &CMapScreen::GetLevel);
//     bindings_.BindFunction(state, "Plain", &SomePlainFunction);
//
// A script's own bindings go in its set, TScript::GetBindings(). PushLuaBinding and
// PushLuaFunction push a bound closure without naming a global (for metatables); bindings made
// with RegisterLuaBinding are never cleared and suit only objects that outlive the state.
//
// When the set is destroyed (with its owner) every global it made is set to nil, unless a later
// binding replaced it meanwhile; a script calling one afterwards gets the ordinary
// "attempt to call global" error instead of a call on a dead object. A script may have kept a copy
// of the function (`local f = SetupXSell`): each member binding's record starts with a liveness
// cell that the set clears as well, and a call through a cleared record is the script error
// "object deleted". The set keeps the records of its member bindings alive for that (anchored in
// the registry) until it clears them. Unbind(name) does the same for one name. The set does
// nothing for a state that has closed.
//
// Parameter and result types: TString (const TString&), bool, any integer or floating type,
// TLuaTable* (a wrapper valid for the call, never null on a hosted state), TMessage* (a script's
// message, null when the value is not one; as a result the script takes ownership), const char*
// (results only), or the whole state as the one parameter of a member returning int. A C++
// exception leaving a bound function becomes a script error in the calling script.
#pragma once

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/TString.h"
#include "framework/script/LuaValues.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScriptState.h"
#include "framework/script/lua/lua.h"

// The record behind a bound member function.
template <class Object, class Member>
struct LuaBinding {
    Object* object;
    Member member;
};

// The record behind a bound plain function.
template <class Function>
struct LuaFunctionBinding {
    Function function;
};

namespace lua_binding_detail {

// Leads every record block. Cleared by the binding set that made a member binding when its object
// goes; a plain function's cell is never cleared.
struct LivenessCell {
    bool alive;
};

template <class Record>
struct RecordBlock {
    LivenessCell cell;
    Record record;
};

template <class T, class Enable = void>
struct Value;

template <>
struct Value<TString> {
    static TString Get(lua_State* state, int index) { return GetLuaString(state, index); }
    static void Push(lua_State* state, const TString& value) { PushLuaString(state, value); }
};

template <>
struct Value<bool> {
    static bool Get(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }
    static void Push(lua_State* state, bool value) { lua_pushboolean(state, value ? 1 : 0); }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Get(lua_State* state, int index) {
        return static_cast<T>(static_cast<uint64_t>(luaI_truncate64(lua_tonumber(state, index))));
    }
    static void Push(lua_State* state, T value) { lua_pushnumber(state, static_cast<lua_Number>(value)); }
};

template <class T>
struct Value<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Get(lua_State* state, int index) {
        if constexpr (std::is_same_v<T, float>) return LuaNumberToFloat(lua_tonumber(state, index));
        else return static_cast<T>(lua_tonumber(state, index));
    }
    static void Push(lua_State* state, T value) { lua_pushnumber(state, static_cast<lua_Number>(value)); }
};

template <>
struct Value<TLuaTable*> {
    static TLuaTable* Get(lua_State* state, int index) { return TLuaTable::CreateFromStack(state, index); }
};

template <>
struct Value<TMessage*> {
    static TMessage* Get(lua_State* state, int index) { return LuaToMessage(state, index); }
    static void Push(lua_State* state, TMessage* value) { LuaPushMessage(state, value); }
};

template <>
struct Value<const char*> {
    static void Push(lua_State* state, const char* value) { lua_pushstring(state, value); }
};

// The shape of a member or plain function.
template <class Signature>
struct Traits;

template <class C, class R, class... A>
struct Traits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...) const> : Traits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...) noexcept> : Traits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...) const noexcept> : Traits<R (C::*)(A...)> {};
template <class R, class... A>
struct Traits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Traits<R (*)(A...) noexcept> : Traits<R (*)(A...)> {};

// True for the signature that takes the state and returns its own result count.
template <class T>
constexpr bool kTakesState =
    std::is_same_v<typename T::Args, std::tuple<lua_State*>> && std::is_same_v<typename T::Result, int>;

// Reads argument i from index i + 1, calls, pushes the result; returns the result count.
template <class R, class... A, class Call, std::size_t... I>
int Invoke(lua_State* state, Call&& call, std::tuple<A...>*, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        call(Value<std::decay_t<A>>::Get(state, static_cast<int>(I) + 1)...);
        return 0;
    } else {
        Value<std::decay_t<R>>::Push(state, call(Value<std::decay_t<A>>::Get(state, static_cast<int>(I) + 1)...));
        return 1;
    }
}

template <class T, class Call>
int InvokeSignature(lua_State* state, Call&& call) {
    using Args = typename T::Args;
    return Invoke<typename T::Result>(state, std::forward<Call>(call), static_cast<Args*>(nullptr),
                                      std::make_index_sequence<std::tuple_size_v<Args>>());
}

template <class Object, class Member>
int CallRecord(lua_State* state, const LuaBinding<Object, Member>& record) {
    using T = Traits<Member>;
    if constexpr (kTakesState<T>) {
        return (record.object->*record.member)(state);
    } else {
        return InvokeSignature<T>(state, [&](auto&&... args) -> decltype(auto) {
            return (record.object->*record.member)(std::forward<decltype(args)>(args)...);
        });
    }
}

template <class Function>
int CallRecord(lua_State* state, const LuaFunctionBinding<Function>& record) {
    using T = Traits<Function>;
    if constexpr (kTakesState<T>) {
        return record.function(state);
    } else {
        return InvokeSignature<T>(state, [&](auto&&... args) -> decltype(auto) {
            return record.function(std::forward<decltype(args)>(args)...);
        });
    }
}

// Raises a script error with the text of an exception that left a bound function.
int RaiseHostError(lua_State* state, const std::string& what);
// Raises the script error "object deleted" (with the calling script's position).
int RaiseObjectDeleted(lua_State* state);

template <class Record>
int Adaptor(lua_State* state) {
    RecordBlock<Record> block;
    std::memcpy(&block, lua_touserdata(state, lua_upvalueindex(1)), sizeof block);
    if (!block.cell.alive) return RaiseObjectDeleted(state);
    std::string failure;
    try {
        return CallRecord(state, block.record);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // Raised outside the handler, so the exception is gone before the script error unwinds.
    return RaiseHostError(state, failure);
}

template <class Record>
const void* PushRecord(lua_State* state, const Record& record) {
    using Block = RecordBlock<Record>;
    static_assert(std::is_trivially_copyable_v<Block>, "a binding record must be trivially copyable");
    // The cell stands at the block's address, where the binding set finds it.
    static_assert(std::is_standard_layout_v<Block> && offsetof(Block, cell) == 0);
    const Block filled{LivenessCell{true}, record};
    void* block = lua_newuserdata(state, sizeof filled);
    std::memcpy(block, &filled, sizeof filled);
    lua_pushcclosure(state, &Adaptor<Record>, 1);
    return block;
}

}  // namespace lua_binding_detail

// Pushes a host closure calling the member on the object; returns the record's address.
template <class Object, class Member>
const void* PushLuaBinding(lua_State* state, Object* object, Member member) {
    static_assert(std::is_member_function_pointer_v<Member>, "bind a member function");
    return lua_binding_detail::PushRecord(state, LuaBinding<Object, Member>{object, member});
}

// Pushes a host closure calling the plain function; returns the record's address.
template <class Result, class... Args>
const void* PushLuaFunction(lua_State* state, Result (*function)(Args...)) {
    return lua_binding_detail::PushRecord(state, LuaFunctionBinding<Result (*)(Args...)>{function});
}

// The global of that name becomes the bound member (for bindings that live as long as the state).
template <class Object, class Member>
void RegisterLuaBinding(lua_State* state, const char* name, Object* object, Member member) {
    PushLuaBinding(state, object, member);
    SetRawGlobal(state, name);
}

template <class Result, class... Args>
void RegisterLuaFunction(lua_State* state, const char* name, Result (*function)(Args...)) {
    PushLuaFunction(state, function);
    SetRawGlobal(state, name);
}

// The bindings an owner made; clears them when the owner dies (see the top of this file).
class TLuaBindingSet {
public:
    TLuaBindingSet() = default;
    ~TLuaBindingSet() { Clear(); }
    TLuaBindingSet(const TLuaBindingSet&) = delete;
    TLuaBindingSet& operator=(const TLuaBindingSet&) = delete;

    template <class Object, class Member>
    void Bind(lua_State* state, const char* name, Object* object, Member member) {
        Adopt(state, name, PushLuaBinding(state, object, member), true);
    }
    template <class Result, class... Args>
    void BindFunction(lua_State* state, const char* name, Result (*function)(Args...)) {
        Adopt(state, name, PushLuaFunction(state, function), false);
    }

    // Sets the global to nil in every state where this set bound it and it still holds the binding.
    void Unbind(const char* name);
    // Unbinds every name.
    void Clear();

private:
    struct Entry {
        TScriptStateLink state;
        TString name;
        const void* record;
        // A member binding: its record is anchored and its cell cleared with the entry.
        bool ofObject;
    };

    // Pops the closure on top into the global and remembers it.
    void Adopt(lua_State* state, const char* name, const void* record, bool ofObject);
    static void ClearEntry(const Entry& entry);

    std::vector<Entry> entries_;
};

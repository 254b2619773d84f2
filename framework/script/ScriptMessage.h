// Window messages as script values. A script sees a message as a userdata holding a TMessage*,
// with the metatable kept in the registry under "ngMessageMetatable": its fields "type" and "name"
// can be read, and the collector deletes the message. A message pushed to a script is owned by the
// script from then on.
#pragma once

#include "framework/script/TLuaObjectWrapper.h"
#include "framework/script/TMessage.h"
#include "framework/script/lua/lua.h"

// Makes the message metatable ("__gc" deletes the message, "__index" reads type and name) and
// stores it in the registry; nothing when the state has one already.
void RegisterMessageMetatable(lua_State* state);

// Pushes the message; the script owns it from now on.
void LuaPushMessage(lua_State* state, TMessage* message);
// The message held by the value at index; null for nil and for anything that is not a message
// value (a full userdata with the message metatable).
TMessage* LuaToMessage(lua_State* state, int index);

// Anchors a script's message value in the registry.
class TLuaMessage : public TLuaObjectWrapper {
public:
    using TLuaObjectWrapper::TLuaObjectWrapper;
};

// The postable TMessage made from a script's message value: type, name and target are copied,
// and the script's own message stays alive (anchored) until the wrapper is deleted after delivery.
class TLuaMessageWrapper : public TMessage {
public:
    static TMessageClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    // Takes (pops) the value on top; when it is not a message value the wrapper keeps type 0 and
    // an empty name (IsScriptMessage() is false).
    explicit TLuaMessageWrapper(lua_State* state);

    const char* GetClassName() const override { return "TLuaMessageWrapper"; }
    bool IsKindOf(TMessageClassKey classKey) const override {
        return classKey == TypeKey() || TMessage::IsKindOf(classKey);
    }

    bool IsScriptMessage() const { return isScriptMessage_; }
    // The script's message value, to hand back to the script instead of this wrapper.
    const TLuaMessage& GetScriptMessage() const { return message_; }

private:
    TLuaMessage message_;
    bool isScriptMessage_ = false;
};

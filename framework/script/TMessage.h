// The message record posted up the window tree and handed to scripts. A message is made with
// new, handed to the window manager (which then owns it) and deleted by whoever consumes it.
#pragma once

#include <cstdint>
#include <utility>

#include "framework/core/TString.h"

class TWindow;

// Identifies a message class: the value of the class's static TypeKey().
using TMessageClassKey = const void*;

class TMessage {
public:
    static TMessageClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    TMessage(uint32_t type, TString name, TWindow* target)
        : type(type), name(std::move(name)), target(target) {}
    TMessage(const TMessage&) = delete;
    TMessage& operator=(const TMessage&) = delete;
    virtual ~TMessage() = default;

    virtual const char* GetClassName() const { return "TMessage"; }
    // True for this class's key and every base class's; subclasses add their own key.
    virtual bool IsKindOf(TMessageClassKey classKey) const { return classKey == TypeKey(); }

    uint32_t type;
    TString name;
    // The window the message is addressed to; null means the focus window or the top modal.
    TWindow* target;
};

// A watcher on an object manager: sees every posted message and may refuse mouse clicks.
#pragma once

#include <cstdint>

namespace Velox {

class CObject;

class CMessageSniffer {
public:
    // Called at the moment a message is posted; target is null for messages meant only for the
    // watcher.
    virtual void OnMessage(CObject* target, int id, CObject* sender, uint32_t param1, uint32_t param2,
                           uint32_t param3) = 0;
    // A refused object is skipped and the click is offered to the objects behind it.
    virtual bool AllowMouseUp(CObject* obj) = 0;
    virtual bool AllowMouseDown(CObject* obj) = 0;
    virtual ~CMessageSniffer() = default;
};

}  // namespace Velox

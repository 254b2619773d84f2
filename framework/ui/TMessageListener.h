// Offered every message posted without a target before the focus window sees it.
#pragma once

class TMessage;

class TMessageListener {
public:
    virtual ~TMessageListener() = default;
    // True consumes the message (the window manager then deletes it).
    virtual bool OnMessage(TMessage* msg) = 0;
};

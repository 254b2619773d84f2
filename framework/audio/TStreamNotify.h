#pragma once

class TSoundStream;

// Told on the main thread, during the sound manager's idle pass, about a stream it listens to.
class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void StreamNotify(TSoundStream& stream) = 0;
};

#pragma once

// A source of 16-bit PCM for a stream.
class TStreamSpooler {
public:
    virtual ~TStreamSpooler() = default;

    // Fills dest with up to bytes of PCM (the rest is silence) and sets written; false when the
    // source ended inside this read. With loop, a source that ends starts again within the read.
    virtual bool Read(void* dest, int bytes, int* written, bool loop) = 0;
    virtual void SeekTime(float seconds) = 0;
    virtual float GetLength() = 0;
    virtual void Rewind() {}
};

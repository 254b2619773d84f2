#pragma once

#include <cstdint>

#include "framework/core/TFileData.h"

// A read-only stream over a block of memory that was published with RegisterBlock.
//
// A memory file is named "&<key>,<length>". The key is a number handed out by the block registry
// rather than the block's address, so a name read from anywhere can reach only blocks that were
// published, never arbitrary memory.
class TMemoryFile : public TFileData {
public:
    ~TMemoryFile() override = default;

    // Publishes a block that must outlive every stream opened on it; returns its key (never 0).
    static unsigned long RegisterBlock(const void* data, unsigned length);
    static void UnregisterBlock(unsigned long key);
    // "&<key>,<length>" for a registered block.
    static TString MakeName(unsigned long key, unsigned length);

    bool Open(TString name, int mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, int whence) override;
    unsigned long GetLength() override;
    long Tell() override;
    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* buffer, unsigned size) override;
    bool Eof() override;

private:
    const std::uint8_t* data_ = nullptr;
    std::uint32_t position_ = 0;
    std::uint32_t length_ = 0;
    int mode_ = kFileModeReadBinary;
};

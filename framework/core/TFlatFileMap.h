#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/TFileData.h"
#include "framework/core/TFileMapData.h"

// A read-only stream over one entry of a mounted pack, named "@slot:offset,length". It shares the
// pack's mapping, so mounting the pack again never pulls the data from under an open stream.
class TFlatFileMap : public TFileData {
public:
    ~TFlatFileMap() override = default;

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
    int mode_ = kFileModeReadBinary;
    std::shared_ptr<TFileMapData> mapping_;
    const std::uint8_t* data_ = nullptr;
    std::uint32_t length_ = 0;
    std::uint32_t position_ = 0;
    bool eof_ = true;
};

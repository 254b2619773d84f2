#pragma once

#include <cstdio>

#include "framework/core/TFileData.h"

// A file on disk over a buffered stdio stream.
//
// Text-mode reads drop the carriage return of every CR LF pair, as the Windows runtime's text mode
// did, so data files written on either system read the same. Writes are never translated.
class TDiskFileData : public TFileData {
public:
    TDiskFileData() = default;
    TDiskFileData(const TDiskFileData&) = delete;
    TDiskFileData& operator=(const TDiskFileData&) = delete;
    ~TDiskFileData() override;

    bool Open(TString name, int mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, int whence) override;
    unsigned long GetLength() override;
    long Tell() override;
    unsigned Read(void* buffer, unsigned size) override;
    unsigned Write(const void* buffer, unsigned size) override;
    bool Eof() override;
    bool Error() override;

private:
    unsigned ReadText(unsigned char* out, unsigned size);

    std::FILE* handle_ = nullptr;
    int lastByte_ = -1;
    bool textMode_ = false;
};

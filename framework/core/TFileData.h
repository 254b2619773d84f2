#pragma once

#include "framework/core/TString.h"

// Open modes shared by every stream and by FileOpen. Modes below kFileModeWriteBinary read.
// Any value outside 0..5 opens as kFileModeReadText.
enum FileMode : int {
    kFileModeReadBinary = 0,
    kFileModeReadText = 1,
    kFileModeWriteBinary = 2,
    kFileModeWriteText = 3,
    kFileModeAppendBinary = 4,
    kFileModeAppendText = 5,
};

// Seek origins, in the framework's own numbering (not stdio's).
enum FileSeekOrigin : int {
    kSeekFromCurrent = 0,
    kSeekFromStart = 1,
    kSeekFromEnd = 2,
};

inline bool IsReadMode(int mode) { return mode < kFileModeWriteBinary; }

// A byte stream behind a TFile: a disk file, a registered memory block or a pack entry.
class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(TString name, int mode) = 0;
    virtual void Close() = 0;
    virtual void Unget() = 0;
    virtual void Seek(long offset, int whence) = 0;
    virtual unsigned long GetLength() = 0;
    virtual long Tell() = 0;
    virtual unsigned Read(void* buffer, unsigned size) = 0;
    virtual unsigned Write(const void* buffer, unsigned size) = 0;
    virtual bool Eof() = 0;
    // True once a read or write has failed. Memory blocks and pack entries cannot fail.
    virtual bool Error() { return false; }
};

#pragma once

#include <memory>

#include "framework/core/TFileData.h"

// A file handle: forwards to the stream it owns. Every member is safe on a closed handle.
class TFile {
public:
    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Resolves a logical name (see FileNames.h) and attaches the stream its target calls for: a pack
    // entry, a registered memory block or a disk file. False when the name does not resolve or the
    // stream cannot be opened; the handle then stays closed.
    bool Open(TString name, int mode);

    bool IsOpen() const { return data_ != nullptr; }
    void Close() { data_.reset(); }
    bool Eof() { return data_ ? data_->Eof() : true; }
    // A closed handle counts as failed, so a reader never mistakes it for a short file.
    bool Error() { return data_ ? data_->Error() : true; }
    void Seek(long offset, int whence) {
        if (data_) data_->Seek(offset, whence);
    }
    unsigned long GetLength() { return data_ ? data_->GetLength() : 0; }
    long Tell() { return data_ ? data_->Tell() : -1; }
    unsigned Read(void* buffer, unsigned size) { return data_ ? data_->Read(buffer, size) : 0; }
    unsigned Write(const void* buffer, unsigned size) { return data_ ? data_->Write(buffer, size) : 0; }
    void Unget() {
        if (data_) data_->Unget();
    }

private:
    std::unique_ptr<TFileData> data_;
};

#pragma once

#include <cstddef>

#include "framework/core/TString.h"

class TFile;

// A source of bytes for the XML reader.
class TGetChar {
public:
    virtual ~TGetChar() = default;
    // Steps back one byte; returns ch, or -1 when it cannot.
    virtual int Unget(int ch) = 0;
    // The next byte as 0..255, -1 at the end.
    virtual int GetChar() = 0;
    virtual void Rewind() = 0;

    // One character: a byte, and with a UTF-8 lead byte the bytes that belong to it, so that a
    // sequence is never split. Returns the bytes stored in out (0 at the end).
    int GetUtf8Char(char out[4]);
    // Steps back over a character of `count` bytes.
    void UngetUtf8Char(const char* bytes, int count);
};

// Reads a file through the file layer, opened in text mode.
class TGetCharFile : public TGetChar {
public:
    explicit TGetCharFile(const char* fileName);
    ~TGetCharFile() override;
    TGetCharFile(const TGetCharFile&) = delete;
    TGetCharFile& operator=(const TGetCharFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    int Unget(int ch) override;
    int GetChar() override;
    void Rewind() override;
    // Closes the file and opens it again in binary mode.
    void ReopenBinary();
    TFile* GetFile() const { return file_; }

private:
    TFile* file_ = nullptr;
    TString fileName_;
};

// Reads a block of bytes in memory (not owned).
class TGetCharString : public TGetChar {
public:
    TGetCharString(const char* data, std::size_t length) : data_(data), length_(length) {}
    int Unget(int ch) override;
    int GetChar() override;
    void Rewind() override { position_ = 0; }

private:
    const char* data_;
    std::size_t position_ = 0;
    std::size_t length_;
};

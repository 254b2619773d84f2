/*
 * Reads bytes one at a time from a text-mode file or a memory block, and builds UTF-8 characters
 * on top of either source's GetChar and Unget.
 */
#include "framework/core/TGetChar.h"

#include "framework/core/FileFunctions.h"

int TGetChar::GetUtf8Char(char out[4]) {
    const int lead = GetChar();
    if (lead < 0) return 0;
    out[0] = static_cast<char>(lead);
    // The lead byte alone decides the count: 0xE2 asks for two more bytes, giving 3; continuation
    // bytes are not checked, and a source that ends early yields fewer.
    const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    int count = 1;
    for (int i = 0; i < following; ++i) {
        const int next = GetChar();
        if (next < 0) break;
        out[count++] = static_cast<char>(next);
    }
    return count;
}

void TGetChar::UngetUtf8Char(const char* bytes, int count) {
    // Stepping back from the last byte to the first undoes a GetUtf8Char of count bytes.
    for (int i = count - 1; i >= 0; --i) Unget(static_cast<unsigned char>(bytes[i]));
}

TGetCharFile::TGetCharFile(const char* fileName) : file_(FileOpen(fileName, kFileModeReadText)), fileName_(fileName) {}

TGetCharFile::~TGetCharFile() { FileClose(file_); }

int TGetCharFile::Unget(int ch) {
    if (!file_) return -1;
    // The file steps back one byte; ch itself is not written back.
    FileSeek(file_, -1, kSeekFromCurrent);
    return ch;
}

int TGetCharFile::GetChar() { return file_ ? FileGetChar(file_) : -1; }

void TGetCharFile::Rewind() { FileSeek(file_, 0, kSeekFromStart); }

void TGetCharFile::ReopenBinary() {
    FileClose(file_);
    file_ = FileOpen(fileName_.CStr(), kFileModeReadBinary);
}

int TGetCharString::Unget(int ch) {
    if (position_ == 0) return -1;
    --position_;
    return ch;
}

int TGetCharString::GetChar() {
    if (position_ >= length_) return -1;
    return static_cast<unsigned char>(data_[position_++]);
}

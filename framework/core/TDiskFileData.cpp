/*
 * Implements a disk stream on a stdio FILE. Open maps the framework mode to a stdio mode string
 * and turns on the carriage-return handling only for plain read text; Read then goes through
 * ReadText or fread, and remembers the last byte it stored so that Unget can push it back once.
 */
#include "framework/core/TDiskFileData.h"

#include <cstring>

namespace {

const char* ModeString(int mode) {
    switch (mode) {
        case kFileModeReadBinary: return "rb";
        case kFileModeWriteBinary: return "wb";
        case kFileModeWriteText: return "w";
        case kFileModeAppendBinary: return "ab";
        case kFileModeAppendText: return "a";
        // kFileModeReadText and every value outside the known modes open as "r".
        default: return "r";
    }
}

}  // namespace

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(TString name, int mode) {
    // Any earlier file is closed first, so a failed Open leaves the object closed.
    Close();
    if (name.Length() == 0) return false;
    handle_ = std::fopen(name.CStr(), ModeString(mode));
    lastByte_ = -1;
    // Only read text is translated; "w" and "a" write bytes unchanged.
    textMode_ = std::strcmp(ModeString(mode), "r") == 0;
    return handle_ != nullptr;
}

void TDiskFileData::Close() {
    if (handle_) std::fclose(handle_);
    handle_ = nullptr;
}

void TDiskFileData::Unget() {
    if (handle_ && lastByte_ >= 0) std::ungetc(lastByte_, handle_);
    // Only one byte can go back: a second Unget without a Read in between does nothing.
    lastByte_ = -1;
}

void TDiskFileData::Seek(long offset, int whence) {
    if (!handle_) return;
    const int origin = whence == kSeekFromCurrent ? SEEK_CUR : whence == kSeekFromEnd ? SEEK_END : SEEK_SET;
    std::fseek(handle_, offset, origin);
}

unsigned long TDiskFileData::GetLength() {
    if (!handle_) return 0;
    const long here = Tell();
    Seek(0, kSeekFromEnd);
    const long length = Tell();
    Seek(here, kSeekFromStart);
    // The position is restored before returning; an ftell error gives 0.
    return length < 0 ? 0 : static_cast<unsigned long>(length);
}

long TDiskFileData::Tell() { return handle_ ? std::ftell(handle_) : 0; }

unsigned TDiskFileData::ReadText(unsigned char* out, unsigned size) {
    unsigned stored = 0;
    while (stored < size) {
        int c = std::fgetc(handle_);
        if (c == EOF) break;
        // "a\r\nb" reads as "a\nb"; a CR followed by another byte is kept and that byte is pushed
        // back, and a CR at the end of file is kept.
        if (c == '\r') {
            const int next = std::fgetc(handle_);
            if (next == '\n') {
                c = next;
            } else if (next != EOF) {
                std::ungetc(next, handle_);
            }
        }
        out[stored++] = static_cast<unsigned char>(c);
    }
    return stored;
}

unsigned TDiskFileData::Read(void* buffer, unsigned size) {
    if (!handle_ || size == 0) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    const unsigned count = textMode_ ? ReadText(out, size) : static_cast<unsigned>(std::fread(out, 1, size, handle_));
    // The last byte stored is what Unget pushes back; a read that stores nothing leaves the
    // earlier value.
    if (count > 0) lastByte_ = out[count - 1];
    return count;
}

unsigned TDiskFileData::Write(const void* buffer, unsigned size) {
    if (!handle_) return 0;
    return static_cast<unsigned>(std::fwrite(buffer, 1, size, handle_));
}

// A closed object reports both end of file and error.
bool TDiskFileData::Eof() { return !handle_ || std::feof(handle_) != 0; }

bool TDiskFileData::Error() { return !handle_ || std::ferror(handle_) != 0; }

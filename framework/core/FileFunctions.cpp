/*
 * Thin stdio-style wrappers over TFile. Each function tests the handle for null and otherwise
 * forwards to the matching TFile method, so a null handle reads as empty, at its end and in error.
 * FileGetChar and FileGetLine are built from one-byte reads. RegisterMemoryFile keeps the name
 * index in step with TMemoryFile's block registry.
 */
#include "framework/core/FileFunctions.h"

#include <cstdlib>

#include "framework/core/FileNames.h"
#include "framework/core/TMemoryFile.h"

TFile* FileOpen(const char* name, int mode) {
    auto* file = new TFile;
    // A null name is opened as the empty name. On failure the unopened handle is deleted, so a
    // caller only ever receives an open one.
    if (!file->Open(name ? name : "", mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

void FileClose(TFile* file) { delete file; }

void FileSeek(TFile* file, long offset, int whence) {
    if (file) file->Seek(offset, whence);
}

long FileTell(TFile* file) { return file ? file->Tell() : -1; }

unsigned FileRead(TFile* file, void* buffer, unsigned size) { return file ? file->Read(buffer, size) : 0; }

unsigned FileWrite(TFile* file, const void* buffer, unsigned size) { return file ? file->Write(buffer, size) : 0; }

void FileUngetChar(TFile* file) {
    if (file) file->Unget();
}

int FileEof(TFile* file) { return !file || file->Eof() ? 1 : 0; }

int FileError(TFile* file) { return !file || file->Error() ? 1 : 0; }

int FileGetChar(TFile* file) {
    if (FileEof(file)) return -1;
    unsigned char byte = 0;
    // The byte passes through unsigned char, so 0xFF comes back as 255 rather than -1, which stays
    // reserved for the end.
    return file->Read(&byte, 1) == 1 ? byte : -1;
}

char* FileGetLine(TFile* file, char* buffer, int size) {
    // No room even for the terminator: nothing can be stored, not even an empty line.
    if (!buffer || size < 1) return nullptr;
    int stored = 0;
    while (file && stored < size - 1) {
        unsigned char byte = 0;
        if (file->Read(&byte, 1) != 1) break;
        buffer[stored++] = static_cast<char>(byte);
        // The line end is stored and also stops the line, so a CR LF pair takes two calls, the
        // second returning just the line feed.
        if (byte == '\n' || byte == '\r') break;
    }
    buffer[stored] = '\0';
    if (stored == 0 && FileEof(file)) return nullptr;
    return buffer + stored;
}

void RegisterMemoryFile(TString name, const void* data, unsigned length) {
    TString key = name;
    key.ToLower();
    const TString previous = LookUpNameIndex(key);
    // A block registered earlier under this name ("&key,length") is released first. strtoul stops
    // at the comma, so only the block key is parsed.
    if (previous.GetAt(0) == '&') TMemoryFile::UnregisterBlock(std::strtoul(previous.CStr() + 1, nullptr, 10));
    if (!data) {
        RemoveFromNameIndex(key);
        return;
    }
    SetNameIndexEntry(key, TMemoryFile::MakeName(TMemoryFile::RegisterBlock(data, length), length));
}

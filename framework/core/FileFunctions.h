#pragma once

#include "framework/core/TFile.h"

// The stdio-like file interface the rest of the program uses. Every function accepts a null or
// closed handle and answers as a closed handle does.

// A new open handle, or null when the name does not resolve or cannot be opened.
TFile* FileOpen(const char* name, int mode);
void FileClose(TFile* file);
void FileSeek(TFile* file, long offset, int whence);
long FileTell(TFile* file);
unsigned FileRead(TFile* file, void* buffer, unsigned size);
unsigned FileWrite(TFile* file, const void* buffer, unsigned size);
void FileUngetChar(TFile* file);
int FileEof(TFile* file);
// 1 for a closed handle or once a read or write on the file has failed.
int FileError(TFile* file);
// The next byte as 0..255, or -1 at the end.
int FileGetChar(TFile* file);

// Reads one line of at most size - 1 bytes into buffer, keeping its line feed or carriage return,
// and terminates it. Returns a pointer to the terminating NUL, or null when nothing was read
// because the file is at its end (or closed). A last line without a line end is returned like any
// other; the call after it returns null.
char* FileGetLine(TFile* file, char* buffer, int size);

// Publishes a block of memory under a logical file name, so that FileOpen(name, 0) reads it; null
// data withdraws the name. The block must outlive its registration.
void RegisterMemoryFile(TString name, const void* data, unsigned length);

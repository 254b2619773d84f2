// Reading a file that holds a store's data (the profiles, the saved scores) whole, in one block.
//
// A store must tell a file that is not there (a first start: it begins empty and may write) from
// one that is there but cannot be taken: not a regular file (a directory, a FIFO, a device), larger
// than anything the program writes, or refused by the system (no permission, a failing disk). What
// could not be read must never be written over, so the store needs to know which it was, and why.
//
// Nothing here blocks: the file's type is known before it is opened, and the open itself never
// waits for a writer, should a FIFO take the file's place in between. Counts are 64-bit throughout.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/TString.h"

struct WholeFile {
    enum class Outcome {
        kRead,
        kAbsent,      // no file of that name: nothing to protect
        kNotRegular,  // a directory, a FIFO, a device or a socket
        kTooLarge,    // over the caller's cap
        kUnreadable,  // there, but the system refused to open or read it
    };

    Outcome outcome = Outcome::kAbsent;
    std::string bytes;
    // The system's error (kUnreadable).
    int error = 0;
    // What the name is instead of a file ("a directory"; kNotRegular).
    const char* kind = "";
    // The size found (kTooLarge).
    std::uint64_t size = 0;
    std::uint64_t cap = 0;

    // Present, but not to be taken as the store's data.
    bool Refused() const { return outcome != Outcome::kRead && outcome != Outcome::kAbsent; }
    // Why it was refused, for a log line after the file's name: "is a directory", "is 17000000
    // bytes, more than 16777216", "could not be read (Permission denied)".
    std::string Why() const;
};

// Reads the file behind a logical name whole. A file of more than maxBytes is refused unread.
WholeFile ReadWholeFile(const TString& name, std::uint64_t maxBytes);

// The system calls ReadWholeFile makes. Tests replace them to show what a refused permission or a
// failing disk does, which a test running as root cannot make the system do. Each returns what the
// system call returns and sets errno as it does.
class DiskReads {
public:
    virtual ~DiskReads() = default;
    virtual int Stat(const char* path, struct stat& info);
    // Opens for reading, never blocking.
    virtual int Open(const char* path);
    virtual int FileStat(int handle, struct stat& info);
    virtual ssize_t Read(int handle, void* buffer, std::size_t size);
    virtual int Close(int handle);
};

// Replaces the calls until it is given null again (the system's own).
void UseDiskReads(DiskReads* reads);

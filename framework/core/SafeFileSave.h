#pragma once

#include <sys/types.h>

#include <cstddef>

#include "framework/core/TString.h"

// Replaces a file's whole content so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file beside it ("<path>.tmp"), are flushed to the disk, and the
// temporary file is renamed over the old one, and the folder is flushed so that the rename is on
// the disk too. Each step leaves the name holding a whole file, old or new. The name is a logical
// write name ("user:prefs.dat"). A failure is logged, the old file stays as it was, and false is
// returned. The new file gets the permission bits `mode` (0600 for files that hold secrets).
bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode = 0644);

// The system calls a save makes. Tests replace them to show what a failure or a crash at each step
// leaves on the disk. Each returns what the system call returns and sets errno as it does.
class DiskWrites {
public:
    virtual ~DiskWrites() = default;
    // Opens for writing, made or emptied, with exactly the permission bits `mode`.
    virtual int Create(const char* path, mode_t mode);
    virtual ssize_t Write(int handle, const void* data, std::size_t size);
    virtual int Sync(int handle);
    virtual int Close(int handle);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int SyncFolder(const char* path);
};

// Replaces the calls until it is given null again (the system's own).
void UseDiskWrites(DiskWrites* writes);

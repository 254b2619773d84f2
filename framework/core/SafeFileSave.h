#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "framework/core/TString.h"

// Replaces a file's whole content so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file beside it ("<path>.tmp"), are flushed to the disk, and the
// temporary file is renamed over the old one, and the folder is flushed so that the rename is on
// the disk too. Each step leaves the name holding a whole file, old or new. The name is a logical
// write name ("user:prefs.dat"). The new file gets the permission bits `mode` (0600 for files that
// hold secrets).
//
// The temporary file is always one this save made: a stale one is removed first, and it is made
// new and exclusive, never through a link; where something that cannot be removed holds the name
// (a directory), the save takes a name of its own beside it. What stands at the file's own name is
// replaced, never written into: a link there is replaced by the file, its target left as it was.
struct FileSave {
    enum class Outcome {
        kSaved,
        // The old file stays as it was.
        kNotSaved,
        // The new file took the name, but the folder could not be flushed: a crash may still bring
        // the old one back.
        kNotFlushed,
    };
    Outcome outcome = Outcome::kSaved;
    // The step that failed ("rename") and the system's error.
    const char* step = "";
    int error = 0;

    // The name holds the new file.
    bool Replaced() const { return outcome != Outcome::kNotSaved; }
    // What went wrong, for a log line: "rename: Is a directory".
    std::string Why() const;
};
// Logs nothing: the caller says what a failure means for it.
FileSave SaveFile(const TString& name, const void* data, std::size_t size, mode_t mode = 0644);

// SaveFile, with one log line naming the file and the reason when anything failed. True when the
// new file took the name.
bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode = 0644);

// Removes the file behind a logical write name (never a folder); true when it is gone.
bool RemoveSavedFile(const TString& name);

// The system calls a save makes. Tests replace them to show what a failure or a crash at each step
// leaves on the disk. Each returns what the system call returns and sets errno as it does.
class DiskWrites {
public:
    virtual ~DiskWrites() = default;
    // Makes a new file for writing with exactly the permission bits `mode`; fails (EEXIST) when
    // anything has the name already, a link included.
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

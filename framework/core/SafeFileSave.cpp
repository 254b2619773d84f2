#include "framework/core/SafeFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "platform/os/RandomBytes.h"

namespace {

// Names of its own a save tries before it gives up, when something it cannot remove holds ".tmp".
constexpr int kOwnNameTries = 16;

DiskWrites systemWrites;
DiskWrites* currentWrites = &systemWrites;

bool WriteAll(DiskWrites& disk, int handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = disk.Write(handle, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

FileSave Failed(FileSave::Outcome outcome, const char* step, int error) {
    FileSave save;
    save.outcome = outcome;
    save.step = step;
    save.error = error;
    return save;
}

std::string OwnName(const std::string& target) {
    unsigned char bytes[4];
    os::FillRandomBytes(bytes, sizeof bytes);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%02x%02x%02x%02x.tmp", bytes[0], bytes[1], bytes[2], bytes[3]);
    return target + suffix;
}

// A temporary file beside `target`, made by this save: `path` is set to its name.
int CreateTemporary(DiskWrites& disk, const std::string& target, mode_t mode, std::string& path) {
    path = target + ".tmp";
    int handle = disk.Create(path.c_str(), mode);
    if (handle >= 0 || errno != EEXIST) return handle;
    // Left by a save that died, or put there by something else: whatever it is (a link, a FIFO, a
    // file), it goes, and is never written into.
    disk.Unlink(path.c_str());
    handle = disk.Create(path.c_str(), mode);
    for (int tries = 0; handle < 0 && errno == EEXIST && tries < kOwnNameTries; ++tries) {
        path = OwnName(target);
        handle = disk.Create(path.c_str(), mode);
    }
    return handle;
}

// The bytes in a new temporary file, flushed to the disk; 0, or the error and the step that failed.
int WriteTemporary(DiskWrites& disk, const std::string& target, const void* data, std::size_t size, mode_t mode,
                   std::string& path, const char*& step) {
    step = "create";
    const int handle = CreateTemporary(disk, target, mode, path);
    if (handle < 0) return errno;
    step = "write";
    int error = 0;
    if (!WriteAll(disk, handle, static_cast<const char*>(data), size) || disk.Sync(handle) != 0) error = errno;
    if (disk.Close(handle) != 0 && error == 0) error = errno;
    if (error != 0) disk.Unlink(path.c_str());
    return error;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FileSave::Why() const { return std::string(step) + ": " + std::strerror(error); }

FileSave SaveFile(const TString& name, const void* data, std::size_t size, mode_t mode) {
    const TString path = ResolvePath(name, false);
    if (path.Length() == 0) return Failed(FileSave::Outcome::kNotSaved, "no such place", ENOENT);
    CreateFoldersForWrite(path);
    DiskWrites& disk = *currentWrites;
    const std::string target = path.CStr();

    std::string temporary;
    const char* step = "";
    if (const int error = WriteTemporary(disk, target, data, size, mode, temporary, step))
        return Failed(FileSave::Outcome::kNotSaved, step, error);
    if (disk.Rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        disk.Unlink(temporary.c_str());
        return Failed(FileSave::Outcome::kNotSaved, "rename", error);
    }
    // The renames are on the disk only once the folder is.
    if (disk.SyncFolder(FolderOf(target).c_str()) != 0)
        return Failed(FileSave::Outcome::kNotFlushed, "sync folder", errno);
    return {};
}

bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode) {
    const FileSave save = SaveFile(name, data, size, mode);
    if (save.outcome == FileSave::Outcome::kNotSaved) {
        DebugLog("Could not save %s (%s)", name.CStr(), save.Why().c_str());
    } else if (save.outcome == FileSave::Outcome::kNotFlushed) {
        DebugLog("%s was saved, but its folder could not be flushed to the disk (%s)", name.CStr(), save.Why().c_str());
    }
    return save.Replaced();
}

bool RemoveSavedFile(const TString& name) {
    const TString path = ResolvePath(name, false);
    if (path.Length() == 0) return false;
    DiskWrites& disk = *currentWrites;
    // unlink never removes a folder, and removes a link, not what it points to.
    if (disk.Unlink(path.CStr()) != 0 && errno != ENOENT) return false;
    disk.SyncFolder(FolderOf(path.CStr()).c_str());
    return true;
}

int DiskWrites::Create(const char* path, mode_t mode) {
    const int handle = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // The bits asked for, whatever the process's umask took away.
    if (handle >= 0 && fchmod(handle, mode) != 0) {
        const int error = errno;
        close(handle);
        unlink(path);
        errno = error;
        return -1;
    }
    return handle;
}

ssize_t DiskWrites::Write(int handle, const void* data, std::size_t size) { return write(handle, data, size); }

int DiskWrites::Sync(int handle) { return fsync(handle); }

int DiskWrites::Close(int handle) { return close(handle); }

int DiskWrites::Rename(const char* from, const char* to) { return rename(from, to); }

int DiskWrites::Unlink(const char* path) { return unlink(path); }

int DiskWrites::SyncFolder(const char* path) {
    const int handle = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return -1;
    const int result = fsync(handle);
    const int error = errno;
    close(handle);
    errno = error;
    return result;
}

void UseDiskWrites(DiskWrites* writes) { currentWrites = writes ? writes : &systemWrites; }

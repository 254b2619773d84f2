#include "framework/core/SafeFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"

namespace {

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

bool Fail(const TString& name, const char* step, int error) {
    DebugLog("Could not save %s (%s: %s)", name.CStr(), step, std::strerror(error));
    return false;
}

// The bytes in a new file at `path`, flushed to the disk; 0, or the error and the step that failed.
int WriteNewFile(DiskWrites& disk, const std::string& path, const void* data, std::size_t size, mode_t mode,
                 const char*& step) {
    step = "create";
    const int handle = disk.Create(path.c_str(), mode);
    if (handle < 0) return errno;
    step = "write";
    int error = 0;
    if (!WriteAll(disk, handle, static_cast<const char*>(data), size) || disk.Sync(handle) != 0) error = errno;
    if (disk.Close(handle) != 0 && error == 0) error = errno;
    return error;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode) {
    const TString path = ResolvePath(name, false);
    if (path.Length() == 0) {
        DebugLog("Could not save %s (no such place)", name.CStr());
        return false;
    }
    CreateFoldersForWrite(path);
    DiskWrites& disk = *currentWrites;
    const std::string target = path.CStr();
    const std::string temporary = target + ".tmp";

    const char* step = "";
    if (const int error = WriteNewFile(disk, temporary, data, size, mode, step)) {
        disk.Unlink(temporary.c_str());
        return Fail(name, step, error);
    }
    if (disk.Rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        disk.Unlink(temporary.c_str());
        return Fail(name, "rename", error);
    }
    // The renames are on the disk only once the folder is.
    if (disk.SyncFolder(FolderOf(target).c_str()) != 0) return Fail(name, "sync folder", errno);
    return true;
}

int DiskWrites::Create(const char* path, mode_t mode) {
    const int handle = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // A temporary file left by an earlier failed save keeps its old bits through O_TRUNC.
    if (handle >= 0 && fchmod(handle, mode) != 0) {
        const int error = errno;
        close(handle);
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

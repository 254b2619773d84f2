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

namespace {

bool WriteAll(int handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(handle, data, size);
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

}  // namespace

bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode) {
    const TString path = ResolvePath(name, false);
    if (path.Length() == 0) {
        DebugLog("Could not save %s (no such place)", name.CStr());
        return false;
    }
    CreateFoldersForWrite(path);
    const std::string target = path.CStr();
    const std::string temporary = target + ".tmp";

    const int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (handle < 0) return Fail(name, "create", errno);
    int error = 0;
    // A temporary file left by an earlier failed save keeps its old bits through O_TRUNC.
    if (fchmod(handle, mode) != 0 || !WriteAll(handle, static_cast<const char*>(data), size) || fsync(handle) != 0)
        error = errno;
    if (close(handle) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error == 0) return true;
    unlink(temporary.c_str());
    return Fail(name, "write", error);
}

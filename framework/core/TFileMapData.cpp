/*
 * Maps a whole file read-only into memory with POSIX calls, keeping the descriptor and the view
 * until Close releases both.
 */
#include "framework/core/TFileMapData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/FileNames.h"

bool TFileMapData::Open(TString path) {
    Close();
    const char* text = path.CStr();
    // A leading "::" is dropped before the path is made absolute.
    if (text[0] == ':' && text[1] == ':') text += 2;
    const TString absolute = GetAbsolutePath(text);
    if (absolute.Length() == 0) return false;

    fileHandle_ = open(absolute.CStr(), O_RDONLY | O_CLOEXEC);
    if (fileHandle_ < 0) return false;
    struct stat info {};
    // An empty file is refused, as there would be nothing to map.
    if (fstat(fileHandle_, &info) != 0 || info.st_size <= 0) {
        Close();
        return false;
    }
    void* view = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fileHandle_, 0);
    if (view == MAP_FAILED) {
        Close();
        return false;
    }
    view_ = static_cast<const std::uint8_t*>(view);
    size_ = static_cast<std::size_t>(info.st_size);
    return true;
}

void TFileMapData::Close() {
    // Each resource is released only if held, so Close on a closed object does nothing and Open
    // can call it first.
    if (view_) munmap(const_cast<std::uint8_t*>(view_), size_);
    view_ = nullptr;
    size_ = 0;
    if (fileHandle_ >= 0) close(fileHandle_);
    fileHandle_ = -1;
}

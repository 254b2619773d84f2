// A disk on which one step of a save goes wrong: the step fails with an error and the program goes
// on (kFail), or the program dies there (kCrash): that step and every later one reach the disk no
// more, so the files are left as a crash at that point leaves them. kCount lets every step through
// and names them. Installed while it lives.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "framework/core/SafeFileSave.h"

class FailingDiskWrites : public DiskWrites {
public:
    enum class Mode { kCount, kFail, kCrash };

    // `step` counts from 1, over every call of the save.
    FailingDiskWrites(Mode mode, std::size_t step, int error = EIO) : mode_(mode), step_(step), error_(error) {
        UseDiskWrites(this);
    }
    ~FailingDiskWrites() override { UseDiskWrites(nullptr); }
    FailingDiskWrites(const FailingDiskWrites&) = delete;
    FailingDiskWrites& operator=(const FailingDiskWrites&) = delete;

    // Each call so far: its name and the file it was for.
    const std::vector<std::string>& Steps() const { return steps_; }

    int Create(const char* path, mode_t mode) override {
        return Hit("create", path) ? -1 : DiskWrites::Create(path, mode);
    }
    ssize_t Write(int handle, const void* data, std::size_t size) override {
        return Hit("write", Named(handle)) ? -1 : DiskWrites::Write(handle, data, size);
    }
    int Sync(int handle) override { return Hit("sync", Named(handle)) ? -1 : DiskWrites::Sync(handle); }
    int Close(int handle) override {
        // The handle goes either way: a dead program holds none.
        const bool hit = Hit("close", Named(handle));
        const int result = DiskWrites::Close(handle);
        return hit ? -1 : result;
    }
    int Rename(const char* from, const char* to) override {
        return Hit("rename", to) ? -1 : DiskWrites::Rename(from, to);
    }
    int Unlink(const char* path) override { return Hit("unlink", path) ? -1 : DiskWrites::Unlink(path); }
    int SyncFolder(const char* path) override { return Hit("sync folder", path) ? -1 : DiskWrites::SyncFolder(path); }

private:
    static std::string Named(int handle) { return "handle " + std::to_string(handle); }

    bool Hit(const char* what, const std::string& path) {
        const std::size_t slash = path.rfind('/');
        steps_.push_back(std::string(what) + " " + (slash == std::string::npos ? path : path.substr(slash + 1)));
        if (crashed_ || (mode_ != Mode::kCount && steps_.size() == step_)) {
            crashed_ = crashed_ || mode_ == Mode::kCrash;
            errno = error_;
            return true;
        }
        return false;
    }

    Mode mode_;
    std::size_t step_;
    int error_;
    bool crashed_ = false;
    std::vector<std::string> steps_;
};

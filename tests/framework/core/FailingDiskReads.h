// A disk that refuses some files, for what tests running as root cannot make the system do: opening
// such a file fails with a given error (EACCES, a file of another user), or reading it does (EIO, a
// failing disk). Every other file is read as usual. Installed while it lives.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "framework/core/WholeFileRead.h"

class FailingDiskReads : public DiskReads {
public:
    enum class Step { kOpen, kRead };

    // The files are those whose path ends in one of `names` ("/prefs.dat").
    FailingDiskReads(std::vector<std::string> names, Step step, int error)
        : names_(std::move(names)), step_(step), error_(error) {
        UseDiskReads(this);
    }
    ~FailingDiskReads() override { UseDiskReads(nullptr); }
    FailingDiskReads(const FailingDiskReads&) = delete;
    FailingDiskReads& operator=(const FailingDiskReads&) = delete;

    int Open(const char* path) override {
        if (!Matches(path)) return DiskReads::Open(path);
        if (step_ == Step::kOpen) {
            errno = error_;
            return -1;
        }
        failing_ = DiskReads::Open(path);
        return failing_;
    }
    ssize_t Read(int handle, void* buffer, std::size_t size) override {
        if (handle >= 0 && handle == failing_) {
            errno = error_;
            return -1;
        }
        return DiskReads::Read(handle, buffer, size);
    }
    int Close(int handle) override {
        if (handle == failing_) failing_ = -1;
        return DiskReads::Close(handle);
    }

private:
    bool Matches(const char* path) const {
        const std::string text = path;
        for (const std::string& name : names_)
            if (text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0)
                return true;
        return false;
    }

    std::vector<std::string> names_;
    Step step_;
    int error_;
    int failing_ = -1;
};

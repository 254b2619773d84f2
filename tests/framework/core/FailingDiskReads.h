// A disk that refuses one file, for what tests running as root cannot make the system do: opening
// the file fails with a given error (EACCES, a file of another user), or reading it does (EIO, a
// failing disk). Every other file is read as usual. Installed while it lives.
#pragma once

#include <cerrno>
#include <string>

#include "framework/core/WholeFileRead.h"

class FailingDiskReads : public DiskReads {
public:
    enum class Step { kOpen, kRead };

    // The file is the one whose path ends in `name` ("/prefs.dat").
    FailingDiskReads(std::string name, Step step, int error) : name_(std::move(name)), step_(step), error_(error) {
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
        return text.size() >= name_.size() && text.compare(text.size() - name_.size(), name_.size(), name_) == 0;
    }

    std::string name_;
    Step step_;
    int error_;
    int failing_ = -1;
};

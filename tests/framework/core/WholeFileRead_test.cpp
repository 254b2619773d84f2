/*
 * Tests ReadWholeFile, which takes a name such as "user:data.bin" that lands at "user/data.bin" in
 * a scratch file system, together with a byte cap. Each result carries an outcome, an errno value,
 * a reason from Why(), whether it was refused, and the bytes. The cases put each kind of entry at
 * that path, make reads fail through FailingDiskReads at the open or the read, or take away read
 * permission when not running as root.
 */
#include "framework/core/WholeFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "FailingDiskReads.h"
#include "FileTestSupport.h"

namespace {

// Passed as the cap: a file of exactly 1024 bytes is read, and one of 1025 is too large.
constexpr std::uint64_t kCap = 1024;

// A file of `size` bytes that takes no room on the disk.
void MakeSparse(const std::string& path, std::uint64_t size) {
    // ftruncate extends the new file to the given size without writing data. The ASSERTs end the
    // helper early on failure, and gtest then marks the calling test as failed.
    const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(ftruncate(handle, static_cast<off_t>(size)), 0);
    close(handle);
}

// What stands at "user:data.bin", and what reading it must give.
struct Case {
    const char* label;
    // Builds the entry in the scratch file system made for that case.
    std::function<void(ScratchFileSystem&)> make;
    WholeFile::Outcome outcome;
    std::string why;
};

TEST(WholeFileRead, TellsAnAbsentFileFromOneThatCannotBeTaken) {
    const std::string path = "user/data.bin";
    // The device case is a symbolic link to /dev/zero, so the reader must judge the entry the link
    // points to. The sparse case checks that the size is not cut down to 32 bits.
    const Case cases[] = {
        {"no file", [](ScratchFileSystem&) {}, WholeFile::Outcome::kAbsent, "does not exist"},
        {"a file", [&](ScratchFileSystem& files) { files.Write(path, "twelve bytes"); }, WholeFile::Outcome::kRead,
         "was read"},
        {"an empty file", [&](ScratchFileSystem& files) { files.Write(path, ""); }, WholeFile::Outcome::kRead,
         "was read"},
        {"a file at the cap", [&](ScratchFileSystem& files) { files.Write(path, std::string(kCap, 'x')); },
         WholeFile::Outcome::kRead, "was read"},
        {"a directory", [&](ScratchFileSystem& files) { std::filesystem::create_directories(files.Path(path)); },
         WholeFile::Outcome::kNotRegular, "is a directory, not a file"},
        {"a FIFO no one writes to",
         [&](ScratchFileSystem& files) { ASSERT_EQ(mkfifo(files.Path(path).c_str(), 0644), 0); },
         WholeFile::Outcome::kNotRegular, "is a FIFO, not a file"},
        {"a device", [&](ScratchFileSystem& files) { std::filesystem::create_symlink("/dev/zero", files.Path(path)); },
         WholeFile::Outcome::kNotRegular, "is a character device, not a file"},
        {"one byte over the cap", [&](ScratchFileSystem& files) { files.Write(path, std::string(kCap + 1, 'x')); },
         WholeFile::Outcome::kTooLarge, "is 1025 bytes, more than the 1024 it may hold"},
        // Its size does not fit 32 bits: a count that wrapped would read it as 5 bytes.
        {"4 GiB and 5 bytes", [&](ScratchFileSystem& files) { MakeSparse(files.Path(path), (1ull << 32) + 5); },
         WholeFile::Outcome::kTooLarge, "is 4294967301 bytes, more than the 1024 it may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh scratch file system for each case keeps one case's entry from meeting the next.
        ScratchFileSystem files;
        c.make(files);
        const WholeFile file = ReadWholeFile("user:data.bin", kCap);
        EXPECT_EQ(file.outcome, c.outcome);
        EXPECT_EQ(file.Why(), c.why);
        // Refused is expected exactly when the outcome is neither read nor absent: a missing file
        // is not a refusal.
        EXPECT_EQ(file.Refused(), c.outcome != WholeFile::Outcome::kRead && c.outcome != WholeFile::Outcome::kAbsent);
        if (c.outcome == WholeFile::Outcome::kRead) {
            EXPECT_EQ(file.bytes, files.Read(path));
        }
    }
}

// Permissions refuse nothing to root, and a failing disk cannot be made at will: the refusals come
// from a disk that fails at the open or at the read.
TEST(WholeFileRead, TheSystemsRefusalIsKeptWithItsReason) {
    const struct {
        const char* label;
        FailingDiskReads::Step step;
        int error;
        const char* why;
    } cases[] = {
        {"another user's file", FailingDiskReads::Step::kOpen, EACCES, "could not be read (Permission denied)"},
        {"a failing disk", FailingDiskReads::Step::kRead, EIO, "could not be read (Input/output error)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFileSystem files;
        files.Write("user/data.bin", "saved bytes");
        files.Write("user/other.bin", "other bytes");
        // The failure is aimed at data.bin; reading other.bin while the disk object still exists
        // shows that other files are untouched.
        const FailingDiskReads disk({"/data.bin"}, c.step, c.error);
        const WholeFile file = ReadWholeFile("user:data.bin", kCap);
        EXPECT_EQ(file.outcome, WholeFile::Outcome::kUnreadable);
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(file.Why(), c.why);
        // On failure, nothing read before the error is kept.
        EXPECT_TRUE(file.bytes.empty());
        EXPECT_EQ(ReadWholeFile("user:other.bin", kCap).bytes, "other bytes");
    }
}

TEST(WholeFileRead, AFileItsOwnerMayNotReadIsRefused) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, who may read any file: the refusal is shown with a failing disk";
    ScratchFileSystem files;
    files.Write("user/data.bin", "saved bytes");
    ASSERT_EQ(chmod(files.Path("user/data.bin").c_str(), 0), 0);
    const WholeFile file = ReadWholeFile("user:data.bin", kCap);
    // Permission is given back right after the read and before any check, so the file is readable
    // again whatever the checks find.
    chmod(files.Path("user/data.bin").c_str(), 0644);
    EXPECT_EQ(file.outcome, WholeFile::Outcome::kUnreadable);
    EXPECT_EQ(file.Why(), "could not be read (Permission denied)");
}

}  // namespace

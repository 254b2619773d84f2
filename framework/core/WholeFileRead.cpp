/*
 * Reads a store's file whole and sorts the result into WholeFile's outcomes. ReadWholeFile
 * resolves the name and sends names beginning with '@' or '&' to the file layer's streams, the
 * rest to the disk path. That path judges type and size by path, opens, judges them again on the
 * open handle, then reads. Every system call goes through currentReads, which UseDiskReads points
 * at a test's replacement or back at systemReads.
 */
#include "framework/core/WholeFileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"

namespace {

// One read asks for at most this much; the system may give less.
constexpr std::size_t kReadStep = std::size_t(1) << 30;

DiskReads systemReads;
DiskReads* currentReads = &systemReads;

// Any type not named here falls to the general phrase, which Why still places after "is ".
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

WholeFile Unreadable(int error) {
    WholeFile file;
    file.outcome = WholeFile::Outcome::kUnreadable;
    file.error = error;
    return file;
}

// Judges the file's type and size before anything is read.
bool Admissible(const struct stat& info, std::uint64_t maxBytes, WholeFile& file) {
    if (!S_ISREG(info.st_mode)) {
        file.outcome = WholeFile::Outcome::kNotRegular;
        file.kind = KindOf(info.st_mode);
        return false;
    }
    // A size equal to the cap passes: a 16777216-byte file with a cap of 16777216 is read.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        file.outcome = WholeFile::Outcome::kTooLarge;
        file.size = static_cast<std::uint64_t>(info.st_size);
        return false;
    }
    return true;
}

// Reads to the end, one byte past the cap at most: a file that grew since it was measured is
// still refused rather than cut.
WholeFile ReadOpenFile(DiskReads& reads, int handle, std::uint64_t expected, std::uint64_t maxBytes) {
    WholeFile file;
    file.cap = maxBytes;
    // Starting at the measured size lets an unchanged file be read without regrowing; a reported
    // size of 0 still reads what is there, by growth.
    std::string bytes(static_cast<std::size_t>(expected), '\0');
    std::size_t got = 0;
    for (;;) {
        // A full buffer grows by 4096 bytes, but never beyond maxBytes + 1: with expected 100 and
        // cap 100 it becomes 101, an end of file leaves got at 100 and succeeds, and a 101st byte
        // makes got 101 and stops the next pass.
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            const std::uint64_t grown = std::min<std::uint64_t>(maxBytes + 1, bytes.size() + 4096);
            bytes.resize(static_cast<std::size_t>(grown));
        }
        const std::size_t want = std::min(bytes.size() - got, kReadStep);
        const ssize_t count = reads.Read(handle, bytes.data() + got, want);
        // A read cut off by a signal is retried; any other failure discards what was read.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Unreadable(errno);
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    // size then holds what was read, at most one byte past the cap, not the file's full length.
    if (got > maxBytes) {
        file.outcome = WholeFile::Outcome::kTooLarge;
        file.size = got;
        return file;
    }
    bytes.resize(got);
    file.outcome = WholeFile::Outcome::kRead;
    file.bytes = std::move(bytes);
    return file;
}

WholeFile ReadDiskFile(const std::string& path, std::uint64_t maxBytes) {
    DiskReads& reads = *currentReads;
    WholeFile file;
    file.cap = maxBytes;
    struct stat info {};
    if (reads.Stat(path.c_str(), info) != 0) {
        // A missing name, or a path through something that is not a directory, keeps the default
        // kAbsent.
        if (errno == ENOENT || errno == ENOTDIR) return file;
        return Unreadable(errno);
    }
    if (!Admissible(info, maxBytes, file)) return file;
    const int handle = reads.Open(path.c_str());
    // A file removed between the stat and the open also counts as absent.
    if (handle < 0) return errno == ENOENT ? file : Unreadable(errno);
    // The name may have been given to something else between the look and the open.
    if (reads.FileStat(handle, info) != 0) {
        file = Unreadable(errno);
    } else if (Admissible(info, maxBytes, file)) {
        file = ReadOpenFile(reads, handle, static_cast<std::uint64_t>(info.st_size), maxBytes);
    }
    reads.Close(handle);
    // Unreadable builds a new WholeFile without the cap, so it is set again for Why.
    file.cap = maxBytes;
    return file;
}

// A pack entry or a registered block: never more than 4 GiB, by their own length fields.
WholeFile ReadStream(const TString& name, std::uint64_t maxBytes) {
    WholeFile file;
    file.cap = maxBytes;
    const std::unique_ptr<TFile> stream(FileOpen(name.CStr(), kFileModeReadBinary));
    if (!stream) return file;
    const std::uint64_t length = stream->GetLength();
    if (length > maxBytes) {
        file.outcome = WholeFile::Outcome::kTooLarge;
        file.size = length;
        return file;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // The buffer shrinks to the count Read returns, so a short read gives fewer bytes, not
    // trailing zeros.
    bytes.resize(stream->Read(bytes.data(), static_cast<unsigned>(length)));
    file.outcome = WholeFile::Outcome::kRead;
    file.bytes = std::move(bytes);
    return file;
}

}  // namespace

std::string WholeFile::Why() const {
    switch (outcome) {
        case Outcome::kRead: return "was read";
        case Outcome::kAbsent: return "does not exist";
        case Outcome::kNotRegular: return std::string("is ") + kind + ", not a file";
        case Outcome::kTooLarge:
            return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(cap) + " it may hold";
        case Outcome::kUnreadable: return std::string("could not be read (") + std::strerror(error) + ")";
    }
    return "";
}

WholeFile ReadWholeFile(const TString& name, std::uint64_t maxBytes) {
    const TString target = ResolvePath(name, false);
    // An empty resolution gives kAbsent with a cap of 0.
    if (target.IsEmpty()) return WholeFile{};
    if (target.GetAt(0) == '@' || target.GetAt(0) == '&') return ReadStream(name, maxBytes);
    return ReadDiskFile(target.CStr(), maxBytes);
}

int DiskReads::Stat(const char* path, struct stat& info) { return stat(path, &info); }

// O_NONBLOCK keeps the open from waiting for a FIFO's writer, O_NOCTTY keeps a terminal from
// becoming the controlling one, and O_CLOEXEC keeps the handle out of child processes.
int DiskReads::Open(const char* path) { return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }

int DiskReads::FileStat(int handle, struct stat& info) { return fstat(handle, &info); }

ssize_t DiskReads::Read(int handle, void* buffer, std::size_t size) { return read(handle, buffer, size); }

int DiskReads::Close(int handle) { return close(handle); }

void UseDiskReads(DiskReads* reads) { currentReads = reads ? reads : &systemReads; }

#include "framework/core/DebugLog.h"

#include "platform/os/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr size_t kLongestText = 29999;
constexpr size_t kLongestFormat = 30000;
constexpr long kWrapAbove = 102400;
constexpr long kWrapTo = 51200;
constexpr char kWrapMarker[] = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";
constexpr char kFallbackName[] = "kindling.log";

// A file the log writes: only ever the file this run made at that name, never through a link,
// never a FIFO, a device or a file someone else put there. The run holds it open (which also keeps
// its node from being given to another file) and writes each line through it at once, after
// making sure the name still leads to it.
struct LogFile {
    TString path;
    long position = 0;
    // The file this run made; -1 until the first line, or after the name was found empty.
    int handle = -1;
};

void closeFile(LogFile& file) {
    if (file.handle >= 0) close(file.handle);
    file.handle = -1;
}

// One lock for every writer: it keeps lines whole and the write position consistent.
std::mutex logLock;
LogFile logFile;
LogFile fallbackFile;

// Lines written before the log was first opened (the start-up's own, such as the change of working
// directory) wait here and open the log. Turning logging off drops them and keeps no more.
constexpr size_t kMostEarlyBytes = 65536;
bool logEverStarted = false;
std::string earlyLines;

// Makes the file new, whatever had its name (removed, never written into); false when it cannot.
bool makeAnew(LogFile& file) {
    closeFile(file);
    unlink(file.path.CStr());
    file.handle = open(file.path.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    file.position = 0;
    return file.handle >= 0;
}

// The file this run made, still at its name; made anew when the name is empty (or nothing was made
// yet). False when anything else has the name.
bool ownFileAtName(LogFile& file) {
    if (file.handle < 0) return makeAnew(file);
    struct stat named {}, own {};
    if (lstat(file.path.CStr(), &named) != 0) return errno == ENOENT && makeAnew(file);
    return fstat(file.handle, &own) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino;
}

bool writeAllAt(int handle, long at, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = pwrite(handle, data, size, at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
        at += written;
    }
    return true;
}

// Writes whole lines at the file's write position, wrapping behind the marker once the file is
// long. False when the file cannot be opened or any part of the line is not written (a full
// disk, a file size limit); the position then stays where it was.
bool writeAt(LogFile& file, const std::string& line) {
    if (!ownFileAtName(file)) return false;
    long at = file.position;
    bool written = true;
    if (at > kWrapAbove) {
        at = kWrapTo;
        written = writeAllAt(file.handle, at, kWrapMarker, sizeof kWrapMarker - 1);
        at += static_cast<long>(sizeof kWrapMarker - 1);
    }
    written = written && writeAllAt(file.handle, at, line.data(), line.size());
    if (written) file.position = at + static_cast<long>(line.size());
    return written;
}

// The time as ctime gives it, without the newline: "Sat Dec 05 13:45:00 2026".
std::string timeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
    return text;
}

std::string formatMessage(const char* format, va_list args) {
    std::string cutFormat;
    if (std::strlen(format) > kLongestFormat) {
        cutFormat.assign(format, kLongestText);
        format = cutFormat.c_str();
    }
    std::vector<char> message(kLongestText + 1);
    if (std::vsnprintf(message.data(), message.size(), format, args) < 0) message[0] = '\0';
    return message.data();
}

// A line that cannot be written to the log goes to the fallback file in the user's state folder,
// and when that fails too, to the standard error stream: a failure worth logging (a save on a
// full disk) must leave a trace somewhere. The fallback file is started afresh by a run's first
// line there, as the log itself is by InitDebugLog: lines of an earlier run never stand below the
// new ones. The caller holds the lock.
void writeLine(const std::string& line) {
    if (writeAt(logFile, line)) return;
    const std::string stateFolder = os::StateHome();
    os::CreateFolders(stateFolder);
    const TString fallback = (stateFolder + "/" + kFallbackName).c_str();
    if (!(fallbackFile.path == fallback)) {
        closeFile(fallbackFile);
        fallbackFile = LogFile{fallback};
    }
    if (writeAt(fallbackFile, line)) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void InitDebugLog(const char* folder) {
    std::lock_guard<std::mutex> hold(logLock);
    logEverStarted = true;
    const std::string early = std::move(earlyLines);
    earlyLines.clear();
    closeFile(logFile);
    closeFile(fallbackFile);
    logFile = LogFile{};
    fallbackFile = LogFile{};
    if (!folder) return;
    if (!os::FolderExists(folder)) os::CreateFolder(folder);
    logFile.path = TString(folder) + "/logfile.txt";
    // The previous run's log goes now, even when this run writes no line.
    unlink(logFile.path.CStr());
    if (!early.empty()) writeLine(early);
}

TString GetDebugLogPath() {
    std::lock_guard<std::mutex> hold(logLock);
    return logFile.path;
}

void DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = timeText() + ": " + formatMessage(format, args) + "\n";
    va_end(args);

    std::lock_guard<std::mutex> hold(logLock);
    if (logFile.path.IsEmpty()) {
        if (!logEverStarted && earlyLines.size() + line.size() <= kMostEarlyBytes) earlyLines += line;
        return;
    }
    writeLine(line);
}

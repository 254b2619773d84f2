#include "framework/core/DebugLog.h"

#include "platform/os/Folders.h"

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

// One lock for every writer: it keeps lines whole and the write position consistent.
std::mutex logLock;
TString logPath;
long writePosition = 0;
long fallbackPosition = 0;
// The fallback file is started afresh by a run's first line there, as the log itself is by
// InitDebugLog: lines of an earlier run never stand below the new ones.
bool fallbackStarted = false;

// Lines written before the log was first opened (the start-up's own, such as the change of working
// directory) wait here and open the log. Turning logging off drops them and keeps no more.
constexpr size_t kMostEarlyBytes = 65536;
bool logEverStarted = false;
std::string earlyLines;

FILE* openForWriting(const char* path, bool fresh) {
    FILE* file = fresh ? nullptr : std::fopen(path, "r+");
    return file ? file : std::fopen(path, "w");
}

// Writes whole lines at the file's write position, wrapping behind the marker once the file is
// long. False when the file cannot be opened or any part of the line is not written (a full
// disk, a file size limit); the position then stays where it was.
bool writeAt(const char* path, long& position, const std::string& line, bool fresh = false) {
    FILE* file = openForWriting(path, fresh);
    if (!file) return false;
    long at = position;
    bool written = true;
    if (at > kWrapAbove) {
        at = kWrapTo;
        written = std::fseek(file, at, SEEK_SET) == 0 &&
                  std::fwrite(kWrapMarker, 1, sizeof kWrapMarker - 1, file) == sizeof kWrapMarker - 1;
    } else {
        written = std::fseek(file, at, SEEK_SET) == 0;
    }
    written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    const long end = std::ftell(file);
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written) position = end;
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
// full disk) must leave a trace somewhere. The caller holds the lock.
void writeLine(const std::string& line) {
    if (writeAt(logPath.CStr(), writePosition, line)) return;
    const std::string stateFolder = os::StateHome();
    os::CreateFolders(stateFolder);
    if (writeAt((stateFolder + "/" + kFallbackName).c_str(), fallbackPosition, line, !fallbackStarted)) {
        fallbackStarted = true;
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void InitDebugLog(const char* folder) {
    std::lock_guard<std::mutex> hold(logLock);
    logEverStarted = true;
    const std::string early = std::move(earlyLines);
    earlyLines.clear();
    if (!folder) {
        logPath = TString();
        return;
    }
    if (!os::FolderExists(folder)) os::CreateFolder(folder);
    logPath = TString(folder) + "/logfile.txt";
    std::remove(logPath.CStr());
    writePosition = 0;
    fallbackPosition = 0;
    fallbackStarted = false;
    if (!early.empty()) writeLine(early);
}

TString GetDebugLogPath() {
    std::lock_guard<std::mutex> hold(logLock);
    return logPath;
}

void DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = timeText() + ": " + formatMessage(format, args) + "\n";
    va_end(args);

    std::lock_guard<std::mutex> hold(logLock);
    if (logPath.IsEmpty()) {
        if (!logEverStarted && earlyLines.size() + line.size() <= kMostEarlyBytes) earlyLines += line;
        return;
    }
    writeLine(line);
}

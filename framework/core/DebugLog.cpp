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

// Lines written before the log was first opened (the start-up's own, such as the change of working
// directory) wait here and open the log. Turning logging off drops them and keeps no more.
constexpr size_t kMostEarlyBytes = 65536;
bool logEverStarted = false;
std::string earlyLines;

FILE* openForWriting(const char* path) {
    FILE* file = std::fopen(path, "r+");
    return file ? file : std::fopen(path, "w");
}

// When the log folder cannot be written, lines go to the user's state folder instead.
FILE* openLog() {
    if (FILE* file = openForWriting(logPath.CStr())) return file;
    std::string stateFolder = os::StateHome();
    os::CreateFolders(stateFolder);
    return openForWriting((stateFolder + "/" + kFallbackName).c_str());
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

// Appends whole lines at the write position, wrapping behind the marker once the file is long.
// The caller holds the lock.
void writeLine(const std::string& line) {
    FILE* file = openLog();
    if (!file) return;
    if (writePosition > kWrapAbove) {
        std::fseek(file, kWrapTo, SEEK_SET);
        std::fwrite(kWrapMarker, 1, sizeof kWrapMarker - 1, file);
    } else {
        std::fseek(file, writePosition, SEEK_SET);
    }
    std::fwrite(line.data(), 1, line.size(), file);
    writePosition = std::ftell(file);
    std::fflush(file);
    std::fclose(file);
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

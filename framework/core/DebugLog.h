// The program's debug log: printf-style lines in "logfile.txt" in the log folder. Every line is
// written to the file at once, unbuffered, so that the log survives a crash, and the file never
// grows much beyond 100 KB (it wraps behind a marker). Lines only ever go into the file this run
// made at the name: never through a link, never into a FIFO or a file put there in its place. A
// line that cannot be written there (the name is taken, or the disk is full) goes to
// "kindling.log" in the user's state folder, and failing that to the standard error stream. Safe
// to call from any thread.
#pragma once

#include "framework/core/TString.h"

// Starts a new log in the folder (created when missing, one level); the previous log is deleted.
// Lines written before the first call open the new log. A null folder turns logging off.
void InitDebugLog(const char* folder);

// The log file's path; empty while logging is off.
TString GetDebugLogPath();

// Writes one line: the local time, ": " and the formatted message (cut at 29,999 characters).
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

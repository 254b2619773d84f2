// Signals that end a program with a main loop, handled so that it can end well.
//
// SIGTERM and SIGINT ask the program to quit without asking the player: the first one only sets a
// flag, which the event loop reads (and quits as if the player had) and the script host reads (a
// script that is running is stopped at its next check, so that a script that never returns
// cannot keep the program from quitting). A second one, a second or more after the first, ends
// the process at once, by the default action of that signal; sooner, it is the first delivered
// twice (to the process and to its group) and changes nothing.
//
// SIGXFSZ (a write past the file size limit) is caught and dropped: the write then fails with
// EFBIG, which the code that wrote reports and cleans up after, instead of the process ending in
// the middle of a save. A handler, not SIG_IGN, so that programs started from here do not inherit
// the change.
#pragma once

#include <csignal>

namespace os {

// Installed for its lifetime (one at a time); the handlers found are put back, and the flag
// cleared, when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    struct sigaction previousFileSize_ {};
};

// True once SIGTERM or SIGINT came while QuitSignals was installed.
bool QuitSignalReceived();

}  // namespace os

// Keeps a second copy of the program from running beside the first: an flock on a lock file
// named after the program. The holder writes its process id there so that a second copy can
// ask it to bring its window forward.
#pragma once

#include <string>

namespace os {

class SingleInstanceLock {
public:
    // Takes the lock file <name>.lock in $XDG_RUNTIME_DIR, or in the user's state folder when that
    // is not set (a name too long for a file keeps its end). Held() tells whether this process got it.
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool Held() const { return held_; }
    // Another process holds the lock. False as well when the lock file could not be made at all,
    // in which case the program runs unguarded rather than not at all.
    bool HeldElsewhere() const { return fd_ >= 0 && !held_; }
    const std::string& Path() const { return path_; }
    // From a copy that did not get the lock: asks the holder to come forward. False when the
    // holder cannot be reached.
    bool AskHolderToComeForward() const;

    // In the holder: true once for each request that arrived since the last call.
    static bool TakeComeForwardRequest();

private:
    std::string path_;
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace os

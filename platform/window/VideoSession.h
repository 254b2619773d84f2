// Keeps SDL's video side (windows, events, clipboard, cursors) up while it lives.
#pragma once
#include <string>

namespace platform {

class VideoSession {
public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return error_; }

private:
    bool open_ = false;
    std::string error_;
};

}  // namespace platform

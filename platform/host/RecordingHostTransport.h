// A portal for tests: keeps what the program sent and delivers the events a test queues.
#pragma once
#include <deque>
#include <vector>

#include "platform/host/HostTransport.h"

namespace platform {

// Records every post and full-screen request in call order, and answers Receive from a queue that
// the test fills with Deliver.
class RecordingHostTransport : public HostTransport {
public:
    bool HasHostWindow() const override { return hasWindow_; }
    bool IsHostWindowAlive() const override { return alive_; }
    void Post(const HostMessage& message) override { posted_.push_back(message); }
    void RequestFullScreen(bool fullScreen) override { fullScreenRequests_.push_back(fullScreen); }
    std::optional<HostMessage> Receive() override;

    // The two flags are set independently, so a test can describe a window that exists but is no
    // longer alive.
    void SetHostWindow(bool exists, bool alive) {
        hasWindow_ = exists;
        alive_ = alive;
    }
    // The event becomes wParam and the argument becomes lParam of the queued message.
    void Deliver(uint32_t event, uint32_t argument) { incoming_.push_back({event, argument}); }
    const std::vector<HostMessage>& Posted() const { return posted_; }
    const std::vector<bool>& FullScreenRequests() const { return fullScreenRequests_; }

private:
    bool hasWindow_ = false;
    bool alive_ = false;
    std::vector<HostMessage> posted_;
    std::vector<bool> fullScreenRequests_;
    std::deque<HostMessage> incoming_;
};

}  // namespace platform
